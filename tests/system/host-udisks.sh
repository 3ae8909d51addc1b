# Host check, no guest: an ordinary user tests a stick the desktop mounted for them. A private
# system bus, polkitd, udevd and udisksd run for the check; a loop device holds an ext4 file
# system that the user mounts through udisks. As that user, drevanta-cli refuses the mounted
# drive without /Unmount and a terminal, says "not authorised" without the polkit grant, and with
# the grant and /Unmount unmounts the file system and tests the whole device.
# Sourced by run.sh (CLI, WORK).
host_udisks() {
  local name="host loop device as an ordinary user: udisks2 access, mounted file system unmounted"
  if [ "$(id -u)" != 0 ]; then skip "$name" "not running as root"; return; fi
  local udevd_bin="" polkitd_bin="" udisksd_bin="" path tool
  for path in /lib/systemd/systemd-udevd /usr/lib/systemd/systemd-udevd; do
    [ -x "$path" ] && udevd_bin="$path" && break
  done
  for path in /usr/lib/polkit-1/polkitd /usr/libexec/polkitd /usr/libexec/polkit-1/polkitd; do
    [ -x "$path" ] && polkitd_bin="$path" && break
  done
  for path in /usr/libexec/udisks2/udisksd /usr/lib/udisks2/udisksd; do
    [ -x "$path" ] && udisksd_bin="$path" && break
  done
  [ -n "$udevd_bin" ] || { skip "$name" "systemd-udevd missing (package udev)"; return; }
  [ -n "$polkitd_bin" ] || { skip "$name" "polkitd missing (package polkitd)"; return; }
  [ -n "$udisksd_bin" ] || { skip "$name" "udisksd missing (package udisks2)"; return; }
  for tool in dbus-daemon udevadm udisksctl setpriv useradd userdel losetup mkfs.ext4 \
    sha256sum timeout; do
    command -v "$tool" > /dev/null || { skip "$name" "$tool missing"; return; }
  done

  local dir user="drvudisks$$" rules="/etc/polkit-1/rules.d/49-drevanta-test-$$.rules"
  local bus_pid="" udevd_pid="" polkitd_pid="" udisksd_pid="" dev="" bus_socket=""
  local made_user="" made_run_udev="" made_run_udisks="" made_media="" private_bus=""
  local made_media_root=""
  dir="$(mktemp -d /tmp/drevanta-udisks.XXXXXX)"
  chmod 755 "$dir"
  # Whatever happens, everything started is stopped by its pid and everything made is removed.
  udisks_cleanup() {
    local pid point
    if [ -n "$dev" ]; then
      for point in $(awk -v d="$dev" '$1 == d { print $2 }' /proc/mounts); do umount -l "$point"; done
    fi
    for pid in "$udisksd_pid" "$polkitd_pid" "$udevd_pid" "$bus_pid"; do
      [ -n "$pid" ] && kill -TERM "$pid" 2> /dev/null && wait "$pid" 2> /dev/null
    done
    [ -n "$dev" ] && losetup -d "$dev" 2> /dev/null
    rm -f "$rules"
    [ -n "$bus_socket" ] && rm -f "$bus_socket"
    [ -n "$private_bus" ] && unset DBUS_SYSTEM_BUS_ADDRESS
    [ -n "$made_user" ] && userdel "$user" 2> /dev/null
    [ -n "$made_media" ] && rm -rf "/media/$user"
    [ -n "$made_media_root" ] && rmdir /media 2> /dev/null
    [ -n "$made_run_udev" ] && rm -rf /run/udev
    [ -n "$made_run_udisks" ] && rm -rf /run/udisks2
    rm -rf "$dir"
    trap 'rm -rf "$WORK"' EXIT
  }
  trap 'udisks_cleanup; rm -rf "$WORK"' EXIT
  udisks_skip() { udisks_cleanup; skip "$name" "$1"; }

  # The bus a desktop's programs find by default when none runs there (as in CI); otherwise a
  # private one, named to every process of the check.
  if [ ! -e /run/dbus/system_bus_socket ] && [ -d /run/dbus ]; then
    bus_socket=/run/dbus/system_bus_socket
  else
    bus_socket="$dir/system_bus_socket"
    private_bus=1
    export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$bus_socket"
  fi
  sed "s|@SOCKET@|$bus_socket|" "$HERE/udisks-bus.conf" > "$dir/bus.conf"
  dbus-daemon --config-file="$dir/bus.conf" --nofork --nopidfile 2> "$dir/bus.err" &
  bus_pid=$!
  local i
  for ((i = 0; i < 50; i++)); do [ -S "$bus_socket" ] && break; sleep 0.1; done
  [ -S "$bus_socket" ] || { cat "$dir/bus.err"; udisks_skip "dbus-daemon did not start"; return; }

  if udevadm control --ping 2> /dev/null; then
    echo "udevd already runs: using it"
  else
    [ -d /run/udev ] || made_run_udev=1
    "$udevd_bin" > "$dir/udevd.log" 2>&1 &
    udevd_pid=$!
    for ((i = 0; i < 50; i++)); do udevadm control --ping 2> /dev/null && break; sleep 0.1; done
    udevadm control --ping 2> /dev/null || {
      cat "$dir/udevd.log"; udisks_skip "systemd-udevd did not start"; return; }
  fi

  id "$user" > /dev/null 2>&1 && { udisks_skip "user $user exists already"; return; }
  useradd --no-create-home --home-dir "$dir" --shell /usr/sbin/nologin "$user" || {
    udisks_skip "could not create the test user"; return; }
  made_user=1
  [ -d /media ] || made_media_root=1
  [ -d "/media/$user" ] || made_media=1
  [ -d /run/udisks2 ] || made_run_udisks=1

  # The user may mount and unmount; opening the whole disk is the grant under test.
  write_rules() { # write_rules ACTION-PREFIX
    printf '%s\n' 'polkit.addRule(function(action, subject) {' \
      "  if (subject.user == \"$user\" && action.id.indexOf(\"$1\") == 0)" \
      '    return polkit.Result.YES;' '});' > "$rules"
  }
  start_polkitd() {
    "$polkitd_bin" --no-debug > "$dir/polkitd.log" 2>&1 &
    polkitd_pid=$!
    for ((i = 0; i < 100; i++)); do
      busctl_owner org.freedesktop.PolicyKit1 && return 0
      sleep 0.1
    done
    return 1
  }
  busctl_owner() {
    dbus-send --system --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.NameHasOwner "string:$1" 2> /dev/null | grep -q 'boolean true'
  }
  write_rules "org.freedesktop.udisks2.filesystem-"
  start_polkitd || { cat "$dir/polkitd.log"; udisks_skip "polkitd did not start"; return; }
  "$udisksd_bin" > "$dir/udisksd.log" 2>&1 &
  udisksd_pid=$!
  for ((i = 0; i < 100; i++)); do busctl_owner org.freedesktop.UDisks2 && break; sleep 0.1; done
  busctl_owner org.freedesktop.UDisks2 || {
    cat "$dir/udisksd.log"; udisks_skip "udisksd did not start"; return; }

  truncate -s 32M "$dir/disk.img"
  mkfs.ext4 -q -F "$dir/disk.img"
  dev="$(losetup -f --show "$dir/disk.img" 2> /dev/null)" || {
    dev=""; udisks_skip "no loop device available"; return; }
  local loop="${dev#/dev/}"
  udevadm trigger --action=change --sysname-match="$loop"
  udevadm settle --timeout=10
  for ((i = 0; i < 100; i++)); do
    udisksctl info -b "$dev" 2> /dev/null | grep -q 'IdType: *ext4' && break
    sleep 0.1
  done

  as_user() { # as_user COMMAND... (standard input: /dev/null, no terminal)
    setpriv --reuid="$user" --regid="$user" --clear-groups \
      env -i PATH=/usr/bin:/bin HOME="$dir" \
      ${DBUS_SYSTEM_BUS_ADDRESS:+DBUS_SYSTEM_BUS_ADDRESS="$DBUS_SYSTEM_BUS_ADDRESS"} \
      timeout 120 "$@" < /dev/null
  }
  local point
  as_user udisksctl mount -b "$dev" --no-user-interaction > "$dir/mount.out" 2>&1
  point="$(awk -v d="$dev" '$1 == d { print $2 }' /proc/mounts | head -n1)"
  [ -n "$point" ] || { cat "$dir/mount.out"; udisks_skip "the user could not mount through udisks"; return; }
  head -c 1048576 /dev/urandom > "$point/kept.bin"
  sync
  local sum_before sum_mounted
  sum_before="$(sha256sum < "$point/kept.bin")"
  cp "$CLI" "$dir/drevanta-cli"
  local args=("/Drive:$loop" /TestMode:Full /NoWriteWarning /AllDiskTypes)

  # The drive list shows the disk the user cannot open yet, as root sees it once opened.
  begin_check "$name: listed for the user without opening it"
  as_user "$dir/drevanta-cli" /List /AllDiskTypes "/Drive:$loop" > "$dir/list.out" 2>&1
  expect_eq "drevanta-cli /List exit code" 0 "$?"
  "$CLI" /Mult /List /AllDiskTypes "/Drive:$loop" > "$dir/root-list.out" 2>&1
  expect_line "$dir/list.out" "$(grep -m1 "^$loop 32MB, " "$dir/root-list.out")"
  expect_count "$dir/list.out" "^$loop 32MB, " 2
  end_check "$dir/list.out"

  begin_check "$name: mounted, no terminal, no /Unmount: refused naming the mount point"
  as_user "$dir/drevanta-cli" "${args[@]}" > "$dir/refused.out" 2> "$dir/refused.err"
  expect_eq "drevanta-cli exit code" 1 "$?"
  expect_line "$dir/refused.err" "Drive $loop has mounted partitions: $point; there is no terminal to ask on: give /Unmount to unmount them and test."
  sum_mounted="$(sha256sum < "$point/kept.bin")"
  expect_eq "file content after the refusal" "$sum_before" "$sum_mounted"
  expect_eq "still mounted at" "$point" "$(awk -v d="$dev" '$1 == d { print $2 }' /proc/mounts | head -n1)"
  end_check "$dir/refused.err"

  # Without the grant: the device as a whole must not change.
  as_user udisksctl unmount -b "$dev" --no-user-interaction > /dev/null 2>&1
  local whole_before whole_after
  whole_before="$(sha256sum < "$dev")"
  begin_check "$name: without the polkit grant: not authorised, nothing written"
  as_user "$dir/drevanta-cli" "${args[@]}" /Unmount > "$dir/denied.out" 2> "$dir/denied.err"
  expect_eq "drevanta-cli exit code" 1 "$?"
  grep -q "^Could not open drive \"$loop\" -- not authorised to open the drive (" "$dir/denied.err" ||
    problem "no \"not authorised\" sentence on standard error"
  whole_after="$(sha256sum < "$dev")"
  expect_eq "device content" "$whole_before" "$whole_after"
  end_check "$dir/denied.err"

  # With the grant, mounted again by the user as the desktop would after plugging it in.
  kill -TERM "$polkitd_pid" && wait "$polkitd_pid" 2> /dev/null
  polkitd_pid=""
  write_rules "org.freedesktop.udisks2."
  start_polkitd || { cat "$dir/polkitd.log"; udisks_skip "polkitd did not start again"; return; }
  as_user udisksctl mount -b "$dev" --no-user-interaction > "$dir/mount.out" 2>&1
  point="$(awk -v d="$dev" '$1 == d { print $2 }' /proc/mounts | head -n1)"
  begin_check "$name: granted, /Unmount: unmounted and the whole device tested"
  [ -n "$point" ] || problem "the user could not mount the file system again: $(cat "$dir/mount.out")"
  as_user "$dir/drevanta-cli" "${args[@]}" /Unmount > "$dir/tested.out" 2> "$dir/tested.err"
  expect_eq "drevanta-cli exit code" 0 "$?"
  strip_stamps < "$dir/tested.out" > "$dir/tested.log"
  expect_eq "mounted after the test" "" "$(awk -v d="$dev" '$1 == d { print $2 }' /proc/mounts)"
  expect_count "$dir/tested.log" '^Completed "(Writing test data|Reading and comparing data)" for drive ' 2
  expect_count "$dir/tested.log" '^Tested total 32\.000MB ' 2
  expect_line "$dir/tested.log" "Total errors: Read fatal=0, Read recoverable=0; Write fatal=0, Write recoverable=0; Comparsion=0"
  end_check "$dir/tested.err"

  udisks_cleanup
}
host_udisks
