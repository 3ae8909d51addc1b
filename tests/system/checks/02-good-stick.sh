# A full "Write, read and compare" of a good stick: both passes complete, every total is 0.
GOOD_TEXT='sda 64MB, "QEMU, QEMU HARDDISK, 2.5+, ", 512b'
guest good-stick --disk good:64M -- 'sh ./guest-run.sh /Drive:sda /TestMode:Full /NoWriteWarning'
begin_check "good stick: both passes completed, every total 0, exit code 0"
expect_guest_ok 0
expect_order "$LOG" \
  '-------------------------------- New test process started --------------------------------' \
  "Started \"Writing test data\" for drive $GOOD_TEXT" \
  "Completed \"Writing test data\" for drive $GOOD_TEXT" \
  'Total write errors: Fatal=0, Recoverable=0' \
  "Started \"Reading and comparing data\" for drive $GOOD_TEXT" \
  "Completed \"Reading and comparing data\" for drive $GOOD_TEXT" \
  'Total errors: Read fatal=0, Read recoverable=0; Write fatal=0, Write recoverable=0; Comparsion=0' \
  'Result: good.'
expect_count "$LOG" '^Tested total 64\.000MB in [0-9]+:[0-9]{2}:[0-9]{2} with +[0-9]+\.[0-9]{3}MB/s$' 2
expect_no_line "$LOG" '^! '
end_check "$OUT"
# Speed of the engine on this stick, for the stage's report.
GOOD_SPEEDS="$(sed -n 's/^Tested total .* with *\([0-9.]*MB\/s\)$/\1/p' "$LOG" | tr '\n' ' ')"
echo "      engine speed on good:64M (write, compare): $GOOD_SPEEDS(guest ${GUEST_SECONDS} s)"
