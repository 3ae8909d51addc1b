# A stick whose every command stalls far beyond the 3-second command time-out: each attempt
# ends as a transport failure (the kernel returns no data), the block is recorded fatal, and the
# pass goes on to its end with its totals; no hang. The rig slows every command alike, and each
# stalled one costs about ten seconds, so the stick is one block long.
guest stall --disk 'slow:64K:8000' -- 'sh ./guest-run.sh /Drive:sda /TestMode:Read'
begin_check "stalling stick: transport failure recorded, test goes on to its totals, no hang"
expect_guest_ok 11
expect_order "$LOG" \
  'Started "Reading test data" for drive sda 0MB, "QEMU, QEMU HARDDISK, 2.5+, ", 512b' \
  '! Read fatal (3/3) error at LBN = 0 -- Could not DevIoCtl::Read (BufSz/sizeof(Spt) = 0/65536) drive "sda" -- Input/output error(5.)' \
  'Completed "Reading test data" for drive sda 0MB, "QEMU, QEMU HARDDISK, 2.5+, ", 512b' \
  'Total read errors: Fatal=1, Recoverable=0'
end_check "$OUT"
echo "      stalling stick run: guest ${GUEST_SECONDS} s"
