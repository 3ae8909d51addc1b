# A stick whose every command stalls far beyond the 3-second command time-out: each attempt ends
# as a transport failure, the block is recorded fatal, the test goes on to the next block and
# completes; no hang.
guest stall --disk 'slow:128K:9000' -- 'sh ./guest-run.sh /Drive:sda /TestMode:Read'
begin_check "stalling stick: transport failure recorded per block, test goes on, no hang"
expect_guest_ok 1
expect_count "$LOG" '^! Read fatal \(3/3\) error at LBN = (0|128) -- ' 2
expect_order "$LOG" \
  'Started "Reading test data" for drive sda 0MB, "QEMU, QEMU HARDDISK, 2.5+, ", 512b' \
  'Completed "Reading test data" for drive sda 0MB, "QEMU, QEMU HARDDISK, 2.5+, ", 512b' \
  'Total read errors: Fatal=2, Recoverable=0'
end_check "$OUT"
echo "      stalling stick run: guest ${GUEST_SECONDS} s"
grep '^! ' "$LOG" | head -n 2 | sed 's/^/      /'
