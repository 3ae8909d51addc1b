# Host checks, no guest: the quick check of lying kernel block devices. Each device is the rig's
# disk emulator (hostdisk.sh: FUSE, one file) under a loop device, paced to 20 MiB/s like a USB 2.0
# stick, its stored bytes a file of random data. Every run must end in the device's verdict class
# (exit code and "Verdict: <class>, "), a fake's usable size within 1 % of what it stores, and the
# stored bytes as they were; the dying device ends "stopped answering" without a verdict, leaves
# its undo file, and /Restore on the same loop device over the same bytes puts them back. Repeated
# runs of a device give one identical verdict line.
# DREVANTA_LYING_RUNS runs of each device (default 10; the 2 GiB fake, two minutes a run, once),
# DREVANTA_LYING_JOBS devices at once (default 3: the runs mostly wait for the pace).
# Sourced by run.sh (CLI, RIG, WORK).

# name, spec, bytes stored, verdict class, exit code, usable MB (fakes), runs
LYING_DEVICES=(
  "wrap fake 1 GiB / 128 MiB|fake:1G:128M|128|fake|10|128|"
  "lost-writes fake 1 GiB / 128 MiB|lost:1G:128M|128|fake|10|128|"
  "lost-writes fake 1 GiB / 128 MiB with a 64 MiB write cache|lost:1G:128M:64M|128|fake|10|128|"
  "good 32 MiB|good:32M|32|good|0|32|"
  "128 MiB that dies after 4 MiB of I/O|vanish:128M:4:dead|128|stopped answering|12||"
  "lost-writes fake 2 GiB / 1 GiB with a 512 MiB write cache|lost:2G:1G:512M|1024|fake|10|1024|1"
)

# Run $1 of the device with spec $2 storing $3 MiB (a copy of the random bytes of that size);
# leaves its findings in $LYING/$1/.
lying_run() {
  local id="$1" spec="$2" dir="$LYING/$1" backing="$LYING/$1.img" dev t0
  mkdir -p "$dir/state"
  cp "$LYING/random-$3.img" "$backing"
  cp "$LYING/random-$3.sum" "$dir/before"
  # Loop devices are found in parallel (losetup takes the next one when another run was quicker),
  # shared against the re-attach below; -o: the emulator start leaves running holds no lock.
  if ! dev="$(flock -o -s "$LYING/lock" env HD="$dir/hd" bash "$RIG/hostdisk.sh" start "$spec" 20 \
    "$backing" 2> "$dir/hostdisk.err")"; then
    echo "hostdisk.sh start failed: $(tail -n 3 "$dir/hostdisk.err" | tr '\n' ' ')" > "$dir/error"
    return
  fi
  if command -v udevadm > /dev/null; then udevadm settle; fi
  # The emulator's faults start with this knock, after the system probed the new device.
  dd if="$dir/hd/mnt/disk" of=/dev/null bs=5120 skip=1 count=1 iflag=direct status=none
  t0=$(date +%s%N)
  XDG_STATE_HOME="$dir/state" timeout -s KILL 300 "$CLI" "/Drive:$dev" /AllDiskTypes /Mult \
    /TestMode:Quick /NoWriteWarning > "$dir/out" 2>&1
  echo $? > "$dir/rc"
  echo $((($(date +%s%N) - t0) / 1000000)) > "$dir/ms"
  ls -A "$dir/state/drevanta" > "$dir/undo" 2> /dev/null
  # A device that died: the same loop device over the same bytes, without the emulator, for
  # /Restore; attached under the lock so no run starting meanwhile takes the device's number.
  if [[ "$spec" == vanish:* ]] && [ -s "$dir/undo" ]; then
    flock -o "$LYING/lock" sh -c 'HD="$1/hd" bash "$2/hostdisk.sh" stop && losetup "$3" "$4"' \
      sh "$dir" "$RIG" "$dev" "$backing" 2> /dev/null
    XDG_STATE_HOME="$dir/state" timeout -s KILL 120 "$CLI" "/Drive:$dev" /AllDiskTypes /Mult \
      /Restore > "$dir/restore.out" 2>&1
    echo $? > "$dir/restore.rc"
    losetup -d "$dev"
    ls -A "$dir/state/drevanta" > "$dir/undo-after" 2> /dev/null
  else
    HD="$dir/hd" bash "$RIG/hostdisk.sh" stop 2> /dev/null
  fi
  sha256sum < "$backing" > "$dir/after"
  rm -f "$backing"
}

# Whether MB is within 1 % of EXPECTED.
lying_near() { awk -v a="$1" -v b="$2" 'BEGIN { d = a - b; exit !(d <= b / 100 && -d <= b / 100) }'; }

# The expectations on every run (ids after the first four arguments) of device NAME.
lying_judge() { # lying_judge NAME CLASS EXIT_CODE USABLE_MB ID...
  local name="$1" class="$2" code="$3" usable="$4" id dir verdict mb shown="" before
  shift 4
  begin_check "lying loop device at 20 MiB/s, quick check of a $name: $class, data kept"
  for id in "$@"; do
    dir="$LYING/$id"; before=${#CHECK_PROBLEMS[@]}
    if [ -f "$dir/error" ]; then problem "run $id: $(cat "$dir/error")"; continue; fi
    strip_stamps < "$dir/out" > "$dir/log"
    expect_eq "run $id: drevanta-cli exit code" "$code" "$(cat "$dir/rc")"
    verdict="$(grep -E '^Verdict: ' "$dir/log")"
    if [ "$code" = 12 ]; then
      [ -z "$verdict" ] || problem "run $id: a verdict after the drive went: $verdict"
      [ -s "$dir/undo" ] || problem "run $id: no undo file left for the data not written back"
      [ -f "$dir/restore.rc" ] && expect_eq "run $id: /Restore exit code" 0 "$(cat "$dir/restore.rc")"
      [ ! -s "$dir/undo-after" ] || problem "run $id: undo file left after /Restore"
    else
      [[ "$verdict" == "Verdict: $class, "* ]] ||
        problem "run $id: expected a line \"Verdict: $class, ...\", got: ${verdict:-none}"
      mb="$(sed -nE 's/^Verdict: [a-z ]+, ([0-9.]+)MB usable, .*/\1/p' <<< "$verdict")"
      if [ -n "$usable" ] && ! { [ -n "$mb" ] && lying_near "$mb" "$usable"; }; then
        problem "run $id: usable size ${mb:-missing} MB, not within 1 % of $usable MB"
      fi
      [ ! -s "$dir/undo" ] || problem "run $id: undo file left: $(cat "$dir/undo")"
    fi
    expect_eq "run $id: stored bytes (sha256) after the run" "$(cat "$dir/before")" \
      "$(cat "$dir/after" 2> /dev/null)"
    [ -z "$shown" ] && [ "${#CHECK_PROBLEMS[@]}" != "$before" ] && shown="$dir/out"
  done
  end_check "$shown"
}

# The verdict lines of the runs (or their exit code where there is none) are all the same.
lying_same() {
  local name="$1" id seen
  shift
  begin_check "lying loop device at 20 MiB/s, quick check of a $name: $# runs, one verdict line"
  seen="$(for id in "$@"; do
    [ -f "$LYING/$id/log" ] || continue
    grep -E '^Verdict: ' "$LYING/$id/log" || echo "no verdict, exit code $(cat "$LYING/$id/rc")"
  done | sort | uniq -c)"
  [ "$(wc -l <<< "$seen")" = 1 ] || problem "different verdicts:" "$seen"
  end_check
}

host_quick_fakes() {
  local what="lying loop devices at 20 MiB/s, quick check"
  local tool
  if [ "$(id -u)" != 0 ]; then skip "$what" "not running as root"; return; fi
  if [ ! -c /dev/fuse ]; then skip "$what" "/dev/fuse missing"; return; fi
  if [ ! -f "$RIG/hostdisk.sh" ]; then skip "$what" "no hostdisk.sh at $RIG"; return; fi
  for tool in python3 losetup flock timeout sha256sum dd awk; do
    command -v "$tool" > /dev/null || { skip "$what" "$tool missing"; return; }
  done
  LYING="$(mktemp -d /dev/shm/drevanta-lying.XXXXXX)"
  lying_cleanup() {
    local hd
    jobs -p | xargs -r kill 2> /dev/null
    wait
    for hd in "$LYING"/*/hd; do [ -d "$hd" ] && HD="$hd" bash "$RIG/hostdisk.sh" stop 2> /dev/null; done
    rm -rf "$LYING"
  }
  trap 'lying_cleanup; rm -rf "$WORK"' EXIT

  local runs="${DREVANTA_LYING_RUNS:-10}" jobs="${DREVANTA_LYING_JOBS:-3}" t0=$SECONDS
  local row n queue=() entry mb
  for mb in $(printf '%s\n' "${LYING_DEVICES[@]}" | cut -d'|' -f3 | sort -u); do
    head -c $((mb * 1048576)) /dev/urandom > "$LYING/random-$mb.img"
    sha256sum < "$LYING/random-$mb.img" > "$LYING/random-$mb.sum"
  done
  # Longest first, so the short runs fill in beside them.
  for row in 5 2 3 4 1 0; do
    IFS='|' read -r -a LYING_ROW <<< "${LYING_DEVICES[$row]}"
    for ((n = 1; n <= ${LYING_ROW[6]:-$runs}; n++)); do queue+=("$row-$n"); done
  done
  for entry in "${queue[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
    IFS='|' read -r -a LYING_ROW <<< "${LYING_DEVICES[${entry%-*}]}"
    lying_run "$entry" "${LYING_ROW[1]}" "${LYING_ROW[2]}" &
  done
  wait

  local ids ms id
  for row in "${!LYING_DEVICES[@]}"; do
    IFS='|' read -r -a LYING_ROW <<< "${LYING_DEVICES[$row]}"
    ids=()
    for ((n = 1; n <= ${LYING_ROW[6]:-$runs}; n++)); do ids+=("$row-$n"); done
    lying_judge "${LYING_ROW[0]}" "${LYING_ROW[3]}" "${LYING_ROW[4]}" "${LYING_ROW[5]}" "${ids[@]}"
    lying_same "${LYING_ROW[0]}" "${ids[@]}"
    ms="$(for id in "${ids[@]}"; do cat "$LYING/$id/ms" 2> /dev/null; done |
      sort -n | sed -n '1p;$p' | tr '\n' ' ')"
    echo "      ${LYING_ROW[0]}: ${#ids[@]} runs, fastest and slowest: ${ms:-none}ms"
  done
  echo "      lying devices: $((SECONDS - t0)) s in all, $jobs runs at once"
  lying_cleanup; trap 'rm -rf "$WORK"' EXIT
}
host_quick_fakes
