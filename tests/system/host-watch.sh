# Host check, no guest: drevanta-cli /Watch /AllDiskTypes /TestMode:Quick tests each loop device
# attached while it runs, once. Two are the rig's disk emulator paced like slow sticks (A at
# 3 MiB/s, B at 4 MiB/s), the third a loop device over a file on tmpfs (C), each over random
# bytes. B is pulled during its test (its loop device detached and its emulator ended, so every
# command fails): it ends "stopped answering" while A goes on to "good"; C, attached meanwhile,
# is good too. No drive is tested twice or left changed (B's kept data waits in its undo file),
# no other drive is touched, and Ctrl+C ends the program. Sourced by run.sh (CLI, RIG, WORK).
host_watch() {
  local name="/Watch: loop devices attached during the run are each tested once, a pulled one stops"
  local tool
  if [ "$(id -u)" != 0 ]; then skip "$name" "not running as root"; return; fi
  if [ ! -c /dev/fuse ]; then skip "$name" "/dev/fuse missing"; return; fi
  if [ ! -f "$RIG/lib/diskserver.py" ]; then skip "$name" "no disk emulator at $RIG"; return; fi
  for tool in python3 losetup sha256sum mountpoint; do
    command -v "$tool" > /dev/null || { skip "$name" "$tool missing"; return; }
  done
  local dir cli="" id i
  declare -A dev=() server=()
  dir="$(mktemp -d /dev/shm/drevanta-watch.XXXXXX)"
  watch_cleanup() {
    local id
    [ -n "$cli" ] && kill -KILL "$cli" 2> /dev/null && wait "$cli" 2> /dev/null
    for id in "${!dev[@]}"; do losetup -d "${dev[$id]}" 2> /dev/null; done
    for id in "${!server[@]}"; do
      kill -TERM "${server[$id]}" 2> /dev/null && wait "${server[$id]}" 2> /dev/null
      mountpoint -q "$dir/$id/mnt" && umount -l "$dir/$id/mnt"
    done
    rm -rf "$dir"
  }
  trap 'watch_cleanup; rm -rf "$WORK"' EXIT
  watch_fail() { watch_cleanup; trap 'rm -rf "$WORK"' EXIT; skip "$name" "$1"; }

  # ID SIZE_MB: random bytes in $dir/ID.img and their checksum in $dir/ID.before.
  watch_bytes() {
    head -c $(($2 * 1048576)) /dev/urandom > "$dir/$1.img"
    sha256sum < "$dir/$1.img" > "$dir/$1.before"
  }
  # ID SIZE_MB MBPS: the emulator serving the bytes of ID at MBPS as $dir/ID/mnt/disk.
  watch_serve() {
    local i
    watch_bytes "$1" "$2"
    mkdir -p "$dir/$1/mnt"
    python3 "$RIG/lib/diskserver.py" --spec "good:$2M" --mount "$dir/$1/mnt" \
      --backing "$dir/$1.img" --ready "$dir/$1/ready" --mbps "$3" 2> "$dir/$1/server.err" &
    server[$1]=$!
    for ((i = 0; i < 100; i++)); do [ -f "$dir/$1/ready" ] && return 0; sleep 0.1; done
    return 1
  }
  # ID FILE: FILE attached as a loop device, its name in dev[ID].
  watch_attach() {
    dev[$1]="$(losetup -f --show "$2" 2> /dev/null)" && [ -n "${dev[$1]}" ]
  }
  # ID REGEX: waits up to 120 s for a line of drive ID matching REGEX (after its prefix).
  watch_until() {
    local i
    for ((i = 0; i < 1200; i++)); do
      grep -qE "^\\[${dev[$1]##*/}\\] $2" "$dir/watch.out" && return 0
      kill -0 "$cli" 2> /dev/null || return 1
      sleep 0.1
    done
    return 1
  }
  # The line number of drive ID's first line matching REGEX; 0 when there is none.
  watch_line() {
    grep -nE "^\\[${dev[$1]##*/}\\] $2" "$dir/watch.out" | head -n1 | cut -d: -f1 | grep . || echo 0
  }

  watch_serve A 16 3 || { watch_fail "the disk emulator did not start"; return; }
  watch_serve B 16 4 || { watch_fail "the disk emulator did not start"; return; }
  watch_bytes C 32
  mkdir "$dir/state"
  XDG_STATE_HOME="$dir/state" "$CLI" /Mult /Watch /AllDiskTypes /TestMode:Quick \
    > "$dir/watch.out" 2>&1 &
  cli=$!
  # It has taken the drives present at its start, which it leaves alone, once it says so (or
  # after a while, for a program that does not say).
  for ((i = 0; i < 30; i++)); do
    grep -q 'Watching for drives' "$dir/watch.out" && break
    sleep 0.1
  done
  if ! watch_attach A "$dir/A/mnt/disk" || ! watch_attach B "$dir/B/mnt/disk"; then
    watch_fail "no loop device available"; return
  fi
  local stamp='([0-9:.]+ - )?' started='[0-9:.]+ - Started "Quick check"' pulled=0 rc=""
  if watch_until B "$started"; then
    watch_attach C "$dir/C.img" || { watch_fail "no loop device available"; return; }
    sleep 1
    pulled=$(wc -l < "$dir/watch.out")
    losetup -d "${dev[B]}"
    kill -TERM "${server[B]}" 2> /dev/null && wait "${server[B]}" 2> /dev/null
    mountpoint -q "$dir/B/mnt" && umount -l "$dir/B/mnt"
    unset 'server[B]'
    for id in A B C; do watch_until "$id" "${stamp}Result: "; done
    # Time for a second test of a drive that is still there, which must not come.
    sleep 3
  fi
  kill -INT "$cli" 2> /dev/null
  for ((i = 0; i < 150; i++)); do kill -0 "$cli" 2> /dev/null || break; sleep 0.1; done
  if ! kill -0 "$cli" 2> /dev/null; then wait "$cli"; rc=$?; cli=""; fi
  local undo
  undo="$(ls -A "$dir/state/drevanta" 2> /dev/null)"
  sha256sum < "$dir/A.img" > "$dir/A.after"
  sha256sum < "$dir/C.img" > "$dir/C.after"
  cp "$dir/watch.out" "$WORK/watch.out"

  begin_check "$name"
  if [ "$pulled" = 0 ]; then
    problem "no quick check of ${dev[B]} started within 120 s"
    end_check "$WORK/watch.out"
    watch_cleanup; trap 'rm -rf "$WORK"' EXIT
    return
  fi
  local short other
  for id in A B C; do
    short="${dev[$id]##*/}"
    expect_eq "$id ($short): quick checks started" 1 \
      "$(grep -cE "^\\[$short\\] $started" "$dir/watch.out")"
  done
  for id in A C; do
    short="${dev[$id]##*/}"
    [ "$(watch_line "$id" "${stamp}Result: good\\.")" != 0 ] ||
      problem "$id ($short): no line \"[$short] Result: good.\""
    expect_eq "$id ($short): stored bytes (sha256) after the run" "$(cat "$dir/$id.before")" \
      "$(cat "$dir/$id.after")"
  done
  [ "$(watch_line B "${stamp}Result: stopped answering\\.")" != 0 ] ||
    problem "B (${dev[B]##*/}), pulled: no line \"[${dev[B]##*/}] Result: stopped answering.\""
  [ "$(watch_line A "${stamp}Result: ")" -gt "$pulled" ] ||
    problem "A (${dev[A]##*/}) ended before B was pulled, so nothing shows it went on"
  other="$(grep -E '^\[[^]]+\] ' "$dir/watch.out" |
    grep -vE "^\\[(${dev[A]##*/}|${dev[B]##*/}|${dev[C]##*/})\\] " | head -n 1)"
  [ -z "$other" ] || problem "a drive not attached by the check was tested: $other"
  # B's kept data could not go back: it waits in B's undo file. A and C have none left.
  grep -qE "(^|_)${dev[B]##*/}-" <<< "$undo" || problem "no undo file of B, pulled with its data kept"
  other="$(grep -vE "(^|_)${dev[B]##*/}-" <<< "$undo")"
  [ -z "$other" ] || problem "undo files left: $other"
  if [ -z "$rc" ]; then
    problem "the program did not end within 15 s of Ctrl+C"
  elif [ "$rc" -ge 128 ]; then
    problem "the program ended by a signal or crash (exit code $rc), not by handling Ctrl+C"
  fi
  end_check "$WORK/watch.out"
  watch_cleanup; trap 'rm -rf "$WORK"' EXIT
}
host_watch
