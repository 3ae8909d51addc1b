# Bad ranges answered with CHECK CONDITION / MEDIUM ERROR: the blocks holding them fail all three
# attempts with the device's status in the sentence; every other block is good.
BAD_TEXT='sda 64MB, "QEMU, QEMU HARDDISK, 2.5+, ", 512b'
guest bad-ranges --disk 'bad:64M:2048-2175,100000-100005' \
  -- 'sh ./guest-run.sh /Drive:sda /TestMode:Full /NoWriteWarning'
begin_check "bad ranges: fatal (3/3) lines at the blocks holding them, others good, exit code 11"
expect_guest_ok 11
bad_sentence() { # bad_sentence Read|Write
  echo "Could not DevIoCtl::$1 (Status = 2/0) drive \"sda\" -- Input/output error(5.)"
}
expect_order "$LOG" \
  "! Write fatal (3/3) error at LBN = 2048 -- $(bad_sentence Write)" \
  "! Write fatal (3/3) error at LBN = 99968 -- $(bad_sentence Write)" \
  "Completed \"Writing test data\" for drive $BAD_TEXT" \
  'Total write errors: Fatal=2, Recoverable=0' \
  "! Read fatal (3/3) error at LBN = 2048 -- $(bad_sentence Read)" \
  "! Read fatal (3/3) error at LBN = 99968 -- $(bad_sentence Read)" \
  "Completed \"Reading and comparing data\" for drive $BAD_TEXT" \
  'Total errors: Read fatal=2, Read recoverable=0; Write fatal=2, Write recoverable=0; Comparsion=0'
expect_count "$LOG" '^! ' 4
end_check "$OUT"
