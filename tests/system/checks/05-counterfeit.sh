# A counterfeit stick: reports 256 MiB, stores 16 MiB and wraps. Every LBN but those of the last
# 16 MiB of the claimed size reads back another address's data; the last 16 MiB were written
# last, so the stick kept them. Each of the 15 laps below them is one run of differing LBNs.
guest counterfeit --disk 'fake:256M:16M' \
  -- 'sh ./guest-run.sh /Drive:sda /TestMode:Full /NoWriteWarning'
begin_check "counterfeit 256 MiB / 16 MiB: one run per lap and a verdict naming the wrap"
expect_guest_ok 10
# 16 MiB = 32768 LBNs of 512 bytes. LBN 0 holds the data of LBN 491520, the last lap's
# (491520 << 11 = 3C000000h); so does the first LBN of every lap.
expect_order "$LOG" \
  '! Error in data at LBN = 0 (Off: 0h): expected 00000000h, encountered 3C000000h.' \
  '! Error in data at LBN = 0..32767 (32768 LBNs): they hold the data of LBN = 491520..524287.' \
  '! Error in data at LBN = 32768 (Off: 0h): expected 04000000h, encountered 3C000000h.' \
  '! Error in data at LBN = 458752..491519 (32768 LBNs): they hold the data of LBN = 491520..524287.' \
  'Total errors: Read fatal=0, Read recoverable=0; Write fatal=0, Write recoverable=0; Comparsion=491520' \
  'Verdict: 32768 of 524288 LBNs compared (16.000MB of 256.000MB) kept their data; 491520 LBNs hold the data of other LBNs: the addresses wrap every 32768 LBNs (16.000MB), good data only in LBN = 491520..524287.' \
  'Result: fake.'
expect_line "$LOG" 'Total write errors: Fatal=0, Recoverable=0'
# Two lines per lap and nothing else marked as an error.
expect_count "$LOG" '^! ' 30
expect_count "$LOG" '^! Error in data at LBN = [0-9]+\.\.[0-9]+ \(32768 LBNs\): they hold the data of LBN = 491520\.\.524287\.$' 15
end_check "$OUT"
echo "      counterfeit run: guest ${GUEST_SECONDS} s"
