# Host check, no guest: a loop device over a file whose reads never come back (the rig's disk
# emulator serving it through FUSE with a long delay). The first block times out as a transport
# failure, and Ctrl+C ends the test within a few seconds although a read is still hanging.
# Sourced by run.sh (CLI, RIG, WORK).
host_loop_stall() {
  local name="host loop device that stalls: transport failure, Ctrl+C ends the test at once"
  local tool
  if [ "$(id -u)" != 0 ]; then skip "$name" "not running as root"; return; fi
  if [ ! -c /dev/fuse ]; then skip "$name" "/dev/fuse missing"; return; fi
  if [ ! -f "$RIG/lib/diskserver.py" ]; then skip "$name" "no disk emulator at $RIG"; return; fi
  for tool in python3 losetup dd; do
    command -v "$tool" > /dev/null || { skip "$name" "$tool missing"; return; }
  done
  local mnt="$WORK/stall-mnt" out="$WORK/stall.out" server="" cli="" dev="" rc=""
  mkdir -p "$mnt"
  # Whatever happens, nothing is left behind: the emulator ends (which fails the hanging read
  # and lets the program's process go), then the mount and the loop device go.
  stall_cleanup() {
    [ -n "$cli" ] && kill -KILL "$cli" 2> /dev/null
    [ -n "$server" ] && kill -TERM "$server" 2> /dev/null && wait "$server" 2> /dev/null
    [ -n "$cli" ] && wait "$cli" 2> /dev/null
    mountpoint -q "$mnt" && umount -l "$mnt"
    [ -n "$dev" ] && losetup -d "$dev" 2> /dev/null
    rm -f "$WORK/stall.img"
  }
  trap 'stall_cleanup; rm -rf "$WORK"' EXIT

  # Every read and write takes a minute once the emulator is knocked awake.
  python3 "$RIG/lib/diskserver.py" --spec slow:16M:60000 --mount "$mnt" \
    --backing "$WORK/stall.img" --ready "$WORK/stall.ready" 2> "$WORK/stall.server" &
  server=$!
  local i
  for ((i = 0; i < 100; i++)); do [ -f "$WORK/stall.ready" ] && break; sleep 0.1; done
  if [ ! -f "$mnt/disk" ] || ! dev="$(losetup -f --show "$mnt/disk" 2> /dev/null)"; then
    dev=""; stall_cleanup; trap 'rm -rf "$WORK"' EXIT
    skip "$name" "could not serve the file or attach a loop device"; return
  fi
  # The system probes a new disk (udev); the emulator is knocked awake only after that.
  if command -v udevadm > /dev/null; then udevadm settle; fi
  dd if="$mnt/disk" of=/dev/null bs=5120 skip=1 count=1 iflag=direct status=none

  : > "$out"
  "$CLI" /Mult /AllDiskTypes "/Drive:$dev" /TestMode:Read > "$out" 2>&1 &
  cli=$!
  local fatal="Read fatal (3/3) error at LBN = 0 -- Could not DevIoCtl::Read (BufSz/sizeof(Spt) = 0/65536) drive \"$dev\" -- Input/output error(5.)"
  # Three attempts of up to the 3-second time-out each.
  for ((i = 0; i < 150; i++)); do
    strip_stamps < "$out" | grep -Fxq -- "! $fatal" && break
    sleep 0.1
  done
  kill -INT "$cli"
  local stopped_at ended_in="" state
  stopped_at=$(date +%s%N)
  # The process is done once its main thread has ended; a thread still inside the hanging read
  # may keep the process itself until the emulator is gone.
  for ((i = 0; i < 50; i++)); do
    state="$(awk '{ print $3 }' "/proc/$cli/stat" 2> /dev/null)"
    if [ -z "$state" ] || [ "$state" = Z ]; then
      ended_in=$(( ($(date +%s%N) - stopped_at) / 1000000 )); break
    fi
    sleep 0.1
  done
  kill -TERM "$server" 2> /dev/null; wait "$server" 2> /dev/null; server=""
  wait "$cli"; rc=$?; cli=""
  strip_stamps < "$out" > "$WORK/stall.log"
  stall_cleanup; trap 'rm -rf "$WORK"' EXIT

  begin_check "$name"
  expect_eq "drevanta-cli exit code" 14 "$rc"
  if [ -z "$ended_in" ] || [ "$ended_in" -gt 3000 ]; then
    problem "the program did not end within 3 s of Ctrl+C (${ended_in:-over 5000} ms)"
  fi
  expect_order "$WORK/stall.log" "! $fatal" "Total read errors: Fatal=1, Recoverable=0"
  expect_count "$WORK/stall.log" "^Aborted \"Reading test data\" for drive $dev " 1
  end_check "$WORK/stall.out"
}
host_loop_stall
