# Host check, no guest: the quick check of a loop device on tmpfs filled with random bytes leaves
# every byte as it was (checksum before and after), and only /Destructive changes them. Sourced
# by run.sh (CLI, WORK).
host_loop_quick() {
  local name="host loop device of random bytes: quick check keeps every byte, /Destructive not"
  local tool
  if [ "$(id -u)" != 0 ]; then skip "$name" "not running as root"; return; fi
  for tool in losetup sha256sum; do
    command -v "$tool" > /dev/null || { skip "$name" "$tool missing"; return; }
  done
  local img dev
  img="$(mktemp /dev/shm/drevanta-quick.XXXXXX.img)"
  head -c $((96 * 1048576)) /dev/urandom > "$img"
  if ! dev="$(losetup -f --show "$img" 2>/dev/null)"; then
    rm -f "$img"; skip "$name" "no loop device available"; return
  fi
  local sum_before sum_kept sum_destroyed rc_kept rc_destroyed
  sum_before="$(sha256sum < "$dev")"
  "$CLI" /Mult /AllDiskTypes "/Drive:$dev" /TestMode:Quick /NoWriteWarning > "$WORK/quick.out" 2>&1
  rc_kept=$?
  sum_kept="$(sha256sum < "$dev")"
  strip_stamps < "$WORK/quick.out" > "$WORK/quick.log"
  "$CLI" /Mult /AllDiskTypes "/Drive:$dev" /TestMode:Quick /Destructive /NoWriteWarning \
    > "$WORK/quick-destructive.out" 2>&1
  rc_destroyed=$?
  sum_destroyed="$(sha256sum < "$dev")"
  losetup -d "$dev"; rm -f "$img"

  begin_check "$name"
  expect_eq "drevanta-cli exit code" 0 "$rc_kept"
  expect_count "$WORK/quick.log" '^Verdict: good, 96\.000MB usable, ' 1
  expect_eq "device checksum after the quick check" "$sum_before" "$sum_kept"
  expect_eq "drevanta-cli /Destructive exit code" 0 "$rc_destroyed"
  [ "$sum_destroyed" != "$sum_before" ] || problem "/Destructive left the device unchanged"
  end_check "$WORK/quick.out"
}
host_loop_quick
