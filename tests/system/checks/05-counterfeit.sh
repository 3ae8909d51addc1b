# A counterfeit stick: reports 1 GiB, stores 64 MiB and wraps. Every LBN but those of the last
# 64 MiB of the claimed size reads back another address's data; the last 64 MiB were written
# last, so the stick kept them.
guest counterfeit --disk 'fake:1G:64M' \
  -- 'sh ./guest-run.sh --summarise /Drive:sda /TestMode:Full /NoWriteWarning'
begin_check "counterfeit 1 GiB / 64 MiB: comparison errors on every LBN below the last 64 MiB"
expect_guest_ok 1
# 1 GiB - 64 MiB = 1966080 LBNs of 512 bytes, each with one message. LBN 0 holds the data of
# LBN 1966080, the last lap's (1966080 << 11 = F0000000h).
expect_line "$LOG" 'summary: compare-lines=1966080 first=0 last=1966079 gaps=0'
expect_line "$LOG" '! Error in data at LBN = 0 (Off: 0h): expected 00000000h, encountered F0000000h.'
expect_line "$LOG" 'Total errors: Read fatal=0, Read recoverable=0; Write fatal=0, Write recoverable=0; Comparsion=1966080'
expect_line "$LOG" 'Total write errors: Fatal=0, Recoverable=0'
end_check "$OUT"
echo "      counterfeit run: guest ${GUEST_SECONDS} s"
