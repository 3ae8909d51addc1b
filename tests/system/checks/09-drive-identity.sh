# Who the drive is, in the log's start of a test: what the stick answers (INQUIRY and its unit
# serial number page) and what the kernel tells of the USB device and the host controller it is
# on. The rig's usb-storage device gives its serial to both; its USB ids and strings are the
# emulator's own for that device. The guest runs no udev, so there is no by-path name and no port
# may be made up.
guest drive-identity --disk good:8M --serial IDT0000004242 \
  -- 'sh ./guest-run.sh /Drive:sda /TestMode:Full /NoWriteWarning /Report:/tmp/r.json; cat /tmp/r.json'
begin_check "drive identity: the test's start names the stick's and its USB device's identity"
# The report printed after the log has no time stamps.
expect_guest_ok 0 unstamped
expect_order "$LOG" \
  'Started "Writing test data" for drive sda 8MB, "QEMU, QEMU HARDDISK, 2.5+, ", 512b' \
  'Drive: "QEMU" "QEMU HARDDISK" "2.5+", serial "IDT0000004242"' \
  'USB: 46f4:0001 "QEMU" "QEMU USB HARDDRIVE", serial "IDT0000004242"'
expect_count "$LOG" '^Drive: ' 1
expect_no_line "$LOG" '^Port: |, port '
# The emulator's xHCI controller sits on its PCI bus.
expect_count "$LOG" '^USB controller: usb[0-9]+ at [0-9a-f]{4}:[0-9a-f]{2}:[0-9a-f]{2}\.[0-7]$' 1
end_check "$OUT"

# The same identity in the JSON report, which the guest printed after the log.
python3 - "$OUT" > "$WORK/drive-identity.report" <<'EOF'
import json, sys
lines = open(sys.argv[1], encoding="utf-8").read().splitlines()
start = lines.index("{")
drive = json.loads("\n".join(lines[start:lines.index("}", start) + 1]))["drive"]
for key in ("vendor", "product", "revision", "serial", "transport"):
    print(f"drive.{key}={drive.get(key)}")
for key in ("vendor_id", "product_id", "serial"):
    print(f"drive.usb.{key}={drive.get('usb', {}).get(key)}")
EOF
begin_check "drive identity: the report names the stick and its USB device as the log does"
expect_order "$WORK/drive-identity.report" \
  'drive.vendor=QEMU' 'drive.product=QEMU HARDDISK' 'drive.revision=2.5+' \
  'drive.serial=IDT0000004242' 'drive.transport=scsi' \
  'drive.usb.vendor_id=46f4' 'drive.usb.product_id=0001' 'drive.usb.serial=IDT0000004242'
end_check "$OUT"

# A stick whose SCSI side has no serial refuses the page: the drive line has none, and the
# refusal is no error.
guest drive-identity-no-serial --disk good:8M --vendor RIGTEST --product FLASH_STICK_8G \
  --rev 1.00 --serial IDT0000004243 -- 'sh ./guest-run.sh /List'
begin_check "drive identity: /List shows it under the entry; a refused serial page leaves no serial"
expect_guest_ok 0 unstamped
expect_order "$OUT" \
  'sda 8MB, "RIGTEST, FLASH_STICK_8G, 1.00, ", 512b' \
  '    Drive: "RIGTEST" "FLASH_STICK_8G" "1.00"' \
  '    USB: 46f4:0001 "QEMU" "QEMU USB HARDDRIVE", serial "IDT0000004243"'
end_check "$OUT"
