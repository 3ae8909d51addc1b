# Host checks, no guest: signals in each phase of the quick check of a slow stick keep every byte.
# The stick is a loop device over random bytes on tmpfs whose commands a cgroup I/O limit slows:
# the program runs at QS_FAST commands a second until the phase shows in the device's I/O
# counters and log, then at QS_SLOW (about 200 ms a command, a slow stick) while the signals
# arrive, so they land while a command is on its way, and at QS_FAST again for the rest, so the
# write-back of several hundred units stays short. Each case: the device's checksum is unchanged
# once the program has ended, no undo file is left, and the program did not hang. A SIGKILL
# leaves the undo file, and /Restore puts its data back. Sourced by run.sh (CLI, HERE, WORK).

# shellcheck source=tests/system/io-throttle.sh
. "$HERE/io-throttle.sh"

QS_FAST=250
QS_SLOW=5
QS_END_LIMIT=120 # seconds a run may take after its last signal before it counts as a hang

# Whether the run is in phase $1 now. The quick check keeps (reads) all its units,
# writes them, reads them, flushes the cache (reads and writes, in steps of 4, 4, 8... MiB; the
# signal lands in the second), logs "Cache flush:", reads the units again and writes the kept data
# back; its wrap search before writes two units.
# Uses QS_UNITS, QS_DR/QS_DW (reads and writes since the start) and the marks set by qs_watch.
qs_in_phase() {
  local quarter=$((QS_UNITS / 4))
  case "$1" in
  keep) [ "$QS_DW" -lt 16 ] && [ "$QS_DR" -ge "$quarter" ] ;;
  write) [ "$QS_DW" -ge "$quarter" ] && [ "$QS_DW" -le $((QS_UNITS / 2)) ] ;;
  read) [ -n "$QS_R_FULL" ] && [ "$QS_DR" -ge $((QS_R_FULL + quarter)) ] &&
    [ "$QS_DW" -lt $((QS_W_FULL + 16)) ] ;;
  flush) [ -n "$QS_W_FULL" ] && [ "$QS_DW" -ge $((QS_W_FULL + 96)) ] && [ -z "$QS_W_FLUSHED" ] ;;
  writeback) [ -n "$QS_W_FLUSHED" ] && [ "$QS_DW" -ge $((QS_W_FLUSHED + QS_UNITS / 8)) ] ;;
  esac
}

qs_alive() { # the process has not ended (a zombie has)
  local state
  state="$(awk '{ print $3 }' "/proc/$1/stat" 2> /dev/null)"
  [ -n "$state" ] && [ "$state" != Z ]
}

# Follows the run (pid $1, log $2, device name $3, counters at the start $4 $5) until phase $6;
# false when the run ended first.
qs_watch() {
  local pid="$1" out="$2" disk="$3" r0="$4" w0="$5" phase="$6" r w
  QS_UNITS=""; QS_R_FULL=""; QS_W_FULL=""; QS_W_FLUSHED=""
  while qs_alive "$pid"; do
    sleep 0.05
    [ -n "$QS_UNITS" ] ||
      QS_UNITS="$(sed -nE 's/.*Quick check: ([0-9]+) units of .*/\1/p' "$out" | head -n1)"
    [ -n "$QS_UNITS" ] || continue
    read -r r w < <(awk '{ print $1, $5 }' "/sys/block/$disk/stat")
    QS_DR=$((r - r0)); QS_DW=$((w - w0))
    if [ -z "$QS_R_FULL" ] && [ "$QS_DW" -ge "$QS_UNITS" ]; then
      QS_R_FULL=$QS_DR; QS_W_FULL=$QS_DW
    fi
    if [ -z "$QS_W_FLUSHED" ] && grep -q 'Cache flush: ' "$out"; then QS_W_FLUSHED=$QS_DW; fi
    qs_in_phase "$phase" && return 0
  done
  return 1
}

qs_undo_files() { ls -A "$WORK/state/drevanta" 2> /dev/null; }

# One case: the quick check of $QS_DEV, signals $2 (comma-separated, 1 s apart) in phase $1.
qs_case() {
  local phase="$1" signals="$2" label="$3"
  local name="slow loop device, quick check: $label"
  local out="$WORK/signal-$phase-${signals//,/-}.out" disk="${QS_DEV#/dev/}"
  local t0=$SECONDS r0 w0 sum_before sum_after sum_killed="" rc="" undo_killed="" restore_rc=""
  local hung="" reached="" signal sig_list
  rm -rf "$WORK/state"; mkdir -p "$WORK/state"
  sum_before="$(sha256sum < "$QS_DEV")"
  read -r r0 w0 < <(awk '{ print $1, $5 }' "/sys/block/$disk/stat")
  throttle_set "$QS_FAST"
  (
    export XDG_STATE_HOME="$WORK/state"
    throttle_exec "$CLI" "/Drive:$QS_DEV" /AllDiskTypes /Mult /TestMode:Quick /NoWriteWarning
  ) > "$out" 2>&1 &
  QS_CLI=$!
  qs_watch "$QS_CLI" "$out" "$disk" "$r0" "$w0" "$phase" &&
    reached="after $QS_DR reads and $QS_DW writes"
  local i
  # Quiet: the shell would report a killed job on standard error.
  {
    if [ -n "$reached" ]; then
      throttle_set "$QS_SLOW"
      sleep 1
      IFS=, read -r -a sig_list <<< "$signals"
      for signal in "${sig_list[@]}"; do
        kill "-$signal" "$QS_CLI" || { reached+=", ended before SIG$signal"; break; }
        sleep 1
      done
      throttle_set "$QS_FAST"
    fi
    for ((i = 0; i < QS_END_LIMIT * 10; i++)); do qs_alive "$QS_CLI" || break; sleep 0.1; done
    if qs_alive "$QS_CLI"; then hung=1; kill -KILL "$QS_CLI"; fi
    wait "$QS_CLI"; rc=$?; QS_CLI=""
  } 2> /dev/null
  throttle_set 0
  sum_after="$(sha256sum < "$QS_DEV")"
  if [ "$signals" = KILL ]; then
    sum_killed="$sum_after"; undo_killed="$(qs_undo_files)"
    XDG_STATE_HOME="$WORK/state" "$CLI" "/Drive:$QS_DEV" /AllDiskTypes /Mult /Restore \
      > "$WORK/signal-restore.out" 2>&1
    restore_rc=$?
    sum_after="$(sha256sum < "$QS_DEV")"
  fi

  begin_check "$name"
  if [ -z "$reached" ]; then
    problem "the run ended before the phase $phase showed (exit code $rc): no signal was sent"
  elif [ -n "$hung" ]; then
    problem "the program had not ended $QS_END_LIMIT s after the last signal (killed)"
  elif [ "$signals" = KILL ]; then
    expect_eq "signal that ended the killed run (exit code)" 137 "$rc"
    [ "$sum_killed" != "$sum_before" ] || problem "the killed run had not changed the device yet"
    [ -n "$undo_killed" ] || problem "no undo file in $WORK/state/drevanta after SIGKILL"
    expect_eq "/Restore exit code" 0 "$restore_rc"
  elif [ "$phase" = writeback ]; then
    # The test had its verdict when the write-back began: a stop then may end it either way.
    [ "$rc" = 0 ] || [ "$rc" = 14 ] || problem "drevanta-cli exit code: expected 0 or 14, got $rc"
  else
    expect_eq "drevanta-cli exit code (stopped)" 14 "$rc"
  fi
  expect_eq "device checksum once the program ended" "$sum_before" "$sum_after"
  local left
  left="$(qs_undo_files)"
  [ -z "$left" ] || problem "undo file left in $WORK/state/drevanta: $left"
  end_check "$([ "$signals" = KILL ] && echo "$WORK/signal-restore.out" || echo "$out")"
  echo "      $phase, $signals: $((SECONDS - t0)) s, signalled ${reached:-never}"
}

host_quick_signals() {
  local what="slow loop device, quick check: signals in each phase keep every byte"
  local tool
  if [ "$(id -u)" != 0 ]; then skip "$what" "not running as root"; return; fi
  for tool in losetup sha256sum dd awk; do
    command -v "$tool" > /dev/null || { skip "$what" "$tool missing"; return; }
  done
  local img
  img="$(mktemp /dev/shm/drevanta-signals.XXXXXX.img)"
  head -c $((32 * 1048576)) /dev/urandom > "$img"
  if ! QS_DEV="$(losetup -f --show "$img" 2> /dev/null)"; then
    rm -f "$img"; skip "$what" "no loop device available"; return
  fi
  QS_CLI=""
  qs_cleanup() {
    [ -n "$QS_CLI" ] && kill -KILL "$QS_CLI" 2> /dev/null && wait "$QS_CLI" 2> /dev/null
    throttle_close
    losetup -d "$QS_DEV" 2> /dev/null
    rm -f "$img"
  }
  trap 'qs_cleanup; rm -rf "$WORK"' EXIT
  # udev's probe of the new device stays out of the counters and the throttle.
  if command -v udevadm > /dev/null; then udevadm settle; fi
  if ! throttle_open "$(cat "/sys/block/${QS_DEV#/dev/}/dev")"; then
    qs_cleanup; trap 'rm -rf "$WORK"' EXIT
    skip "$what" "$THROTTLE_REASON"; return
  fi
  # The limit must really slow the device: 6 direct reads at 5 a second take a second.
  throttle_set 5
  local t0 ms
  t0=$(date +%s%N)
  (throttle_exec dd "if=$QS_DEV" of=/dev/null bs=4096 count=6 iflag=direct status=none)
  ms=$((($(date +%s%N) - t0) / 1000000))
  throttle_set 0
  if [ "$ms" -lt 800 ]; then
    qs_cleanup; trap 'rm -rf "$WORK"' EXIT
    skip "$what" "the $THROTTLE_KIND cgroup limit did not slow the loop device (6 reads in $ms ms)"
    return
  fi
  echo "      slow loop device: cgroup $THROTTLE_KIND limit, 6 reads at 5 a second took $ms ms"

  local row
  # phase (qs_in_phase), signals, the case in words
  for row in \
    "keep|INT|one SIGINT while keeping the data keeps every byte" \
    "write|TERM,TERM|SIGTERM twice 1 s apart while writing the units keeps every byte" \
    "read|INT|one SIGINT while reading the units keeps every byte" \
    "flush|HUP|SIGHUP while flushing the cache keeps every byte" \
    "writeback|TERM,TERM|SIGTERM twice 1 s apart during the write-back keeps every byte" \
    "write|KILL|SIGKILL while writing the units leaves an undo file; /Restore puts every byte back"; do
    IFS='|' read -r -a QS_ROW <<< "$row"
    qs_case "${QS_ROW[@]}"
  done
  qs_cleanup; trap 'rm -rf "$WORK"' EXIT
}
host_quick_signals
