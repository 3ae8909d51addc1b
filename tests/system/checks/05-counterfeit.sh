# A counterfeit stick: reports 256 MiB, stores 16 MiB and wraps. Every LBN but those of the last
# 16 MiB of the claimed size reads back another address's data; the last 16 MiB were written
# last, so the stick kept them. (1 GiB claimed gives four times the 491520 error lines and takes
# over two minutes under emulation; the wrap is the same.)
guest counterfeit --disk 'fake:256M:16M' \
  -- 'sh ./guest-run.sh --summarise /Drive:sda /TestMode:Full /NoWriteWarning'
begin_check "counterfeit 256 MiB / 16 MiB: comparison errors on every LBN below the last 16 MiB"
expect_guest_ok 1
# 256 MiB - 16 MiB = 491520 LBNs of 512 bytes, each with one message. LBN 0 holds the data of
# LBN 491520, the last lap's (491520 << 11 = 3C000000h).
expect_line "$LOG" 'summary: compare-lines=491520 first=0 last=491519'
expect_line "$LOG" '! Error in data at LBN = 0 (Off: 0h): expected 00000000h, encountered 3C000000h.'
expect_line "$LOG" 'Total write errors: Fatal=0, Recoverable=0'
expect_line "$LOG" 'Total errors: Read fatal=0, Read recoverable=0; Write fatal=0, Write recoverable=0; Comparsion=491520'
expect_count "$LOG" '^! ' 2
end_check "$OUT"
echo "      counterfeit run: guest ${GUEST_SECONDS} s"
