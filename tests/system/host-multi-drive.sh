# Host check, no guest: four kernel block devices in one run of drevanta-cli, Full test with
# /LogDir:. Three loop devices over files on tmpfs and one counterfeit (the rig's disk emulator
# serving a 128 MiB file that stores 32 MiB and wraps, under a loop device). Each log file holds
# its own drive's lines and no other's, the same lines standard output shows with the drive's
# prefix; each drive's result is the one it gets run alone, and the exit code is the worst of them.
# Sourced by run.sh (CLI, RIG, WORK).
host_multi_drive() {
  local name="four loop devices in one run: a log each, each drive's result as alone"
  local tool
  if [ "$(id -u)" != 0 ]; then skip "$name" "not running as root"; return; fi
  if [ ! -c /dev/fuse ]; then skip "$name" "/dev/fuse missing"; return; fi
  if [ ! -f "$RIG/hostdisk.sh" ]; then skip "$name" "no hostdisk.sh at $RIG"; return; fi
  for tool in python3 losetup truncate; do
    command -v "$tool" > /dev/null || { skip "$name" "$tool missing"; return; }
  done
  local dir devs=() dev mb
  dir="$(mktemp -d /dev/shm/drevanta-multi.XXXXXX)"
  multi_cleanup() {
    local d
    for d in "${devs[@]}"; do
      [ "$d" = "$(cat "$dir/hd/loop" 2> /dev/null)" ] || losetup -d "$d" 2> /dev/null
    done
    HD="$dir/hd" bash "$RIG/hostdisk.sh" stop 2> /dev/null
    rm -rf "$dir"
  }
  trap 'multi_cleanup; rm -rf "$WORK"' EXIT

  for mb in 64 48 32; do
    truncate -s "${mb}M" "$dir/plain-$mb.img"
    if ! dev="$(losetup -f --show "$dir/plain-$mb.img" 2> /dev/null)"; then
      multi_cleanup; trap 'rm -rf "$WORK"' EXIT
      skip "$name" "no loop device available"; return
    fi
    devs+=("$dev")
  done
  if ! dev="$(HD="$dir/hd" bash "$RIG/hostdisk.sh" start fake:128M:32M 0 "$dir/fake.img" \
    2> "$dir/hostdisk.err")"; then
    multi_cleanup; trap 'rm -rf "$WORK"' EXIT
    skip "$name" "the disk emulator did not start"; return
  fi
  devs+=("$dev")
  if command -v udevadm > /dev/null; then udevadm settle; fi

  local i short rc_alone=() args=()
  for i in "${!devs[@]}"; do
    "$CLI" /Mult /AllDiskTypes "/Drive:${devs[$i]}" /TestMode:Full /NoWriteWarning \
      > "$dir/alone-$i.out" 2>&1
    rc_alone+=($?)
    args+=("/Drive:${devs[$i]}")
  done
  mkdir "$dir/logs"
  "$CLI" /Mult /AllDiskTypes "${args[@]}" /TestMode:Full /NoWriteWarning "/LogDir:$dir/logs" \
    > "$dir/together.out" 2>&1
  local rc=$?

  begin_check "$name"
  expect_eq "exit code run alone, the counterfeit" 10 "${rc_alone[3]}"
  expect_eq "exit code of the run, the counterfeit's" 10 "$rc"
  local log result other
  expect_eq "log files" "${#devs[@]}" "$(find "$dir/logs" -maxdepth 1 -type f | wc -l)"
  for i in "${!devs[@]}"; do
    short="${devs[$i]##*/}"
    # "-port" only where the device has a by-path name.
    log="$(find "$dir/logs" -maxdepth 1 \( -name "$short.log" -o -name "$short-*.log" \) | head -n1)"
    if [ -z "$log" ]; then problem "$short: no log file in the folder"; continue; fi
    # The log file's lines without their date, level and CR, as the log shows them.
    tr -d '\r' < "$log" | sed -nE 's/^[0-9]{2}-[A-Za-z]{3}-[0-9]{2} +[0-9:]{8} [^ ] //p' \
      > "$dir/$short.file"
    sed -n "s/^\\[$short\\] //p" "$dir/together.out" > "$dir/$short.shown"
    [ -s "$dir/$short.file" ] || problem "$short: its log file holds no line"
    other="$(grep -Fxv -f "$dir/$short.shown" "$dir/$short.file" | head -n 3)"
    [ -z "$other" ] || problem "$short: log file lines not shown as [$short]:" "$other"
    other="$(grep -Fxv -f "$dir/$short.file" "$dir/$short.shown" | head -n 3)"
    [ -z "$other" ] || problem "$short: lines shown as [$short] not in its log file:" "$other"
    for dev in "${devs[@]}"; do
      [ "$dev" = "${devs[$i]}" ] && continue
      other="$(grep -E -m1 "$dev([^0-9]|\$)" "$dir/$short.file")" &&
        problem "$short: its log file names $dev: $other"
    done
    # The result and the sentence that explains it, as when run alone.
    result="$(strip_stamps < "$dir/alone-$i.out" | grep -A1 '^Result: ')"
    expect_eq "$short: result together" "${result:-none alone}" \
      "$(strip_stamps < "$dir/$short.file" | grep -A1 '^Result: ')"
  done
  expect_count "$dir/together.out" '^Summary:' 1
  end_check "$dir/together.out"
  multi_cleanup; trap 'rm -rf "$WORK"' EXIT
}
host_multi_drive
