# A stick held by another drevanta-cli: the second one (started with /Mult) is refused at the
# lock with the system's busy text and writes nothing. The first one only reads, so the disk
# emulator's request log must show no write at all. The second starts once the first holds the
# stick: the first opens /dev/sda for its commands and again, exclusively, for the lock, so two
# descriptors of /dev/sda in the first's process mean the lock is taken.
guest busy --disk 'slow:16M:15' --disk-log "$WORK/busy.disklog" -- '
  ./drevanta-cli /Drive:sda /TestMode:Read > /tmp/first.out 2>&1 &
  first=$!
  holds() {
    n=0
    for fd in /proc/$first/fd/*; do
      [ "$(readlink "$fd")" = /dev/sda ] && n=$((n + 1))
    done
    [ $n -ge 2 ]
  }
  deadline=$(($(date +%s) + 60))
  until holds; do
    kill -0 $first 2>/dev/null && [ "$(date +%s)" -lt $deadline ] || break
    sleep 0.1
  done
  holds && echo "first drevanta-cli holds the stick"
  ./drevanta-cli /Mult /Drive:sda /TestMode:Full /NoWriteWarning > /tmp/cli.out 2>&1
  rc=$?
  wait $first
  echo "first drevanta-cli exit code: $?"
  cat /tmp/cli.out
  echo "drevanta-cli exit code: $rc"'
begin_check "stick held by another process: lock refused (busy), nothing written"
expect_guest_ok 13
expect_line "$OUT" 'first drevanta-cli holds the stick'
expect_line "$OUT" 'first drevanta-cli exit code: 0'
expect_line "$LOG" 'Can'"'"'t connect to device: Could not lDirIo::LockVolume drive "sda" -- Device or resource busy(16.)'
expect_no_line "$LOG" '^Tested total'
writes="$(grep -c ' W ' "$WORK/busy.disklog" 2>/dev/null)"
expect_eq "write requests seen by the stick" 0 "${writes:-missing}"
end_check "$OUT"
