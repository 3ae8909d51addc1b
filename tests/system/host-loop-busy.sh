# Host check, no guest: a loop device on tmpfs holding a mounted ext4 file system is refused
# before the test (no terminal to agree to unmount it, no /Unmount), naming its mount point, and
# the file system is intact afterwards. Sourced by run.sh (CLI, WORK).
host_loop_busy() {
  local name="host loop device with mounted ext4: refused naming its mount point, file system intact"
  local tool
  if [ "$(id -u)" != 0 ]; then skip "$name" "not running as root"; return; fi
  for tool in losetup mkfs.ext4 e2fsck mount umount sha256sum; do
    command -v "$tool" > /dev/null || { skip "$name" "$tool missing"; return; }
  done
  local img mnt dev
  img="$(mktemp /dev/shm/drevanta-loop.XXXXXX.img)"; mnt="$WORK/mnt"
  mkdir -p "$mnt"; mnt="$(realpath "$mnt")" # the refusal names the mount point as the kernel has it
  truncate -s 32M "$img"
  if ! dev="$(losetup -f --show "$img" 2>/dev/null)"; then
    rm -f "$img"; skip "$name" "no loop device available"; return
  fi
  mkfs.ext4 -q -F "$dev" && mount "$dev" "$mnt" || {
    losetup -d "$dev"; rm -f "$img"; skip "$name" "could not make or mount ext4"; return; }
  head -c 1048576 /dev/urandom > "$mnt/kept.bin"
  sync
  local sum_before sum_after fsck_rc
  sum_before="$(sha256sum < "$mnt/kept.bin")"

  LOG="$WORK/loop.log"
  "$CLI" /Mult /AllDiskTypes "/Drive:$dev" /TestMode:Write /NoWriteWarning > "$WORK/loop.out" 2>&1
  local rc=$?
  strip_stamps < "$WORK/loop.out" > "$LOG"

  umount "$mnt"
  e2fsck -fn "$dev" > "$WORK/fsck.out" 2>&1; fsck_rc=$?
  mount -o ro "$dev" "$mnt" && sum_after="$(sha256sum < "$mnt/kept.bin")"
  umount "$mnt" 2>/dev/null
  losetup -d "$dev"; rm -f "$img"

  begin_check "$name"
  expect_eq "drevanta-cli exit code" 1 "$rc"
  expect_line "$LOG" "Drive $dev has mounted partitions: $mnt; there is no terminal to ask on: give /Unmount to unmount them and test."
  expect_no_line "$LOG" '^Tested total'
  expect_eq "e2fsck -fn exit code" 0 "$fsck_rc"
  expect_eq "file content after the test" "$sum_before" "${sum_after:-unreadable}"
  end_check "$WORK/loop.out"
}
host_loop_busy
