# A range that fails its first attempt (per direction): one recoverable (1/3) line for the write
# and one for the read, and the block's data then compares good.
guest transient --disk 'bad:64M:4096-4100:transient:1' \
  -- 'sh ./guest-run.sh /Drive:sda /TestMode:Full /NoWriteWarning'
begin_check "transient range: recoverable (1/3) lines, data compared good"
expect_guest_ok 11
expect_order "$LOG" \
  '! Write recoverable (1/3) error at LBN = 4096 -- Could not DevIoCtl::Write (Status = 2/0) drive "sda" -- Input/output error(5.)' \
  'Total write errors: Fatal=0, Recoverable=1' \
  '! Read recoverable (1/3) error at LBN = 4096 -- Could not DevIoCtl::Read (Status = 2/0) drive "sda" -- Input/output error(5.)' \
  'Total errors: Read fatal=0, Read recoverable=1; Write fatal=0, Write recoverable=1; Comparsion=0'
expect_count "$LOG" '^! ' 2
end_check "$OUT"
