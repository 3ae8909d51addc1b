# A stick unplugged after 8 MiB of I/O: every later block fails all attempts and ends fatal (the
# first ones while the kernel still answers for the detaching stick, with its NOT READY status;
# then the reopen finds no device), the write pass still ends with its totals, and the compare
# pass cannot open the device; no hang.
guest vanish --disk 'vanish:64M:8' \
  -- 'sh ./guest-run.sh /Drive:sda /TestMode:Full /NoWriteWarning'
begin_check "vanishing stick: every later block fatal, totals, no hang"
expect_guest_ok 12
# 64 MiB = 1024 blocks; the first 128 (8 MiB) were written before the stick went away. While
# the kernel takes the disk down, a command meets the stick's NOT READY status or no connection
# (nothing transferred), and a reopen finds the node without a device (ENXIO, ENODEV), then no
# node at all (ENOENT): which one a block meets depends on timing.
GONE='(No such device or address\(6\.\)|No such device\(19\.\)|No such file or directory\(2\.\))'
DETACHING='Could not DevIoCtl::Write \((Status = 2/0|BufSz/sizeof\(Spt\) = 0/65536)\) drive "sda" -- Input/output error\(5\.\)'
expect_count "$LOG" '^! Write fatal \(3/3\) error at LBN = [0-9]+ -- ' 896
expect_count "$LOG" "^! Write fatal \\(3/3\\) error at LBN = [0-9]+ -- ($DETACHING|$GONE)\$" 896
grep -q '^! Write fatal (3/3) error at LBN = 16384 -- ' "$LOG" || problem "first fatal block is not LBN 16384"
expect_count "$LOG" "^! Write fatal \\(3/3\\) error at LBN = 130944 -- $GONE\$" 1
expect_order "$LOG" \
  'Completed "Writing test data" for drive sda 64MB, "QEMU, QEMU HARDDISK, 2.5+, ", 512b' \
  'Total write errors: Fatal=896, Recoverable=0' \
  'Started "Reading and comparing data" for drive sda 64MB, "QEMU, QEMU HARDDISK, 2.5+, ", 512b'
expect_count "$LOG" "^Can't connect to device: Could not open drive \"sda\" -- $GONE\$" 1
expect_count "$LOG" '^Tested total 64\.000MB in ' 1
expect_no_line "$LOG" '^Total errors: '
end_check "$OUT"
echo "      vanishing stick run: guest ${GUEST_SECONDS} s"
