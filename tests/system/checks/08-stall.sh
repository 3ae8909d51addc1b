# A stick whose every command stalls far beyond the 3-second command time-out: each attempt
# ends as a transport failure (the kernel returns no data), the block is recorded fatal, and the
# pass goes on to its end with its totals; no hang. The rig slows every command alike, and each
# stalled one costs about ten seconds, so the stick is one block long.
# A run takes 20 to 40 s. About one run in ten the rig's guest freezes after its first USB reset
# (qemu's abort waits on the delayed request and the guest logs nothing more, not even a
# time-out): that is the emulated stick, not the program, and a second run tells them apart,
# since a program that hangs hangs again.
GUEST_TIMEOUT=90 guest stall --disk 'slow:64K:8000' -- 'sh ./guest-run.sh /Drive:sda /TestMode:Read'
if [ "$RIG_RC" = 124 ]; then
  echo "      stalling stick: the guest froze after ${GUEST_SECONDS} s; once more"
  GUEST_TIMEOUT=90 guest stall --disk 'slow:64K:8000' -- 'sh ./guest-run.sh /Drive:sda /TestMode:Read'
fi
begin_check "stalling stick: transport failure recorded, test goes on to its totals, no hang"
expect_guest_ok 11
expect_order "$LOG" \
  'Started "Reading test data" for drive sda 0MB, "QEMU, QEMU HARDDISK, 2.5+, ", 512b' \
  '! Read fatal (3/3) error at LBN = 0 -- Could not DevIoCtl::Read (BufSz/sizeof(Spt) = 0/65536) drive "sda" -- Input/output error(5.)' \
  'Completed "Reading test data" for drive sda 0MB, "QEMU, QEMU HARDDISK, 2.5+, ", 512b' \
  'Total read errors: Fatal=1, Recoverable=0'
end_check "$OUT"
echo "      stalling stick run: guest ${GUEST_SECONDS} s"
