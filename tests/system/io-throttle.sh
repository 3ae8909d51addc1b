# A cgroup whose block I/O to one device is limited to a number of commands a second, to make a
# loop device as slow per command as a cheap stick. cgroup v1 (blkio.throttle.*_iops_device) or
# v2 (io.max), whichever the machine has. Sourced by the host checks that need it.
#   throttle_open MAJ:MIN     creates the cgroup; on failure THROTTLE_REASON says why
#   throttle_set IOPS         reads and writes each limited to IOPS a second; 0 lifts the limit
#   (throttle_exec CMD...)    CMD in place of the calling shell, inside the cgroup: call it in a
#                             subshell, whose process id is then the command's
#   throttle_close            removes the cgroup (its processes must have ended)

THROTTLE_DIR=""; THROTTLE_KIND=""; THROTTLE_DEV=""; THROTTLE_REASON=""

throttle_set() {
  case "$THROTTLE_KIND" in
  v1)
    echo "$THROTTLE_DEV $1" > "$THROTTLE_DIR/blkio.throttle.read_iops_device" &&
      echo "$THROTTLE_DEV $1" > "$THROTTLE_DIR/blkio.throttle.write_iops_device"
    ;;
  v2)
    local limit="$1"
    [ "$limit" = 0 ] && limit=max
    echo "$THROTTLE_DEV riops=$limit wiops=$limit" > "$THROTTLE_DIR/io.max"
    ;;
  *) return 1 ;;
  esac
}

throttle_open() {
  THROTTLE_DEV="$1"
  local v1=/sys/fs/cgroup/blkio v2
  if [ -f "$v1/blkio.throttle.read_iops_device" ]; then
    THROTTLE_KIND=v1; THROTTLE_DIR="$v1/drevanta-system.$$"
    if mkdir "$THROTTLE_DIR" 2> /dev/null && throttle_set 5 2> /dev/null; then
      throttle_set 0; return 0
    fi
    rmdir "$THROTTLE_DIR" 2> /dev/null
  fi
  v2="$(awk '$3 == "cgroup2" { print $2; exit }' /proc/mounts)"
  if [ -n "$v2" ] && grep -qw io "$v2/cgroup.controllers" 2> /dev/null; then
    THROTTLE_KIND=v2; THROTTLE_DIR="$v2/drevanta-system.$$"
    # The io controller reaches a child only when its parent hands it down.
    grep -qw io "$v2/cgroup.subtree_control" || echo +io > "$v2/cgroup.subtree_control" 2> /dev/null
    if mkdir "$THROTTLE_DIR" 2> /dev/null && throttle_set 5 2> /dev/null; then
      throttle_set 0; return 0
    fi
    rmdir "$THROTTLE_DIR" 2> /dev/null
  fi
  THROTTLE_KIND=""; THROTTLE_DIR=""
  THROTTLE_REASON="neither blkio.throttle.*_iops_device (cgroup v1) nor io.max (cgroup v2) can be set here"
  return 1
}

throttle_exec() {
  exec sh -c 'echo $$ > "$0/cgroup.procs" && exec "$@"' "$THROTTLE_DIR" "$@"
}

throttle_close() {
  [ -n "$THROTTLE_DIR" ] || return 0
  throttle_set 0 2> /dev/null
  rmdir "$THROTTLE_DIR" 2> /dev/null
  THROTTLE_DIR=""; THROTTLE_KIND=""
}
