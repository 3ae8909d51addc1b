# /List shows the stick (removable, so listed without /AllDiskTypes) in the drive list's entry
# form: its name, size in MiB, the identity text from INQUIRY and its LBN size.
guest identification --disk good:32M --vendor RIGTEST --product FLASH_STICK_8G --rev 1.00 \
  -- 'sh ./guest-run.sh /List'
begin_check "identification: /List shows the removable stick with size, INQUIRY text and LBN size"
expect_guest_ok 0 unstamped
expect_line "$OUT" 'sda 32MB, "RIGTEST, FLASH_STICK_8G, 1.00, ", 512b'
end_check "$OUT"
