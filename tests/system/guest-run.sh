#!/bin/sh
# Runs inside the guest (busybox sh): guest-run.sh [--summarise] drevanta-cli arguments...
# The guest's standard output is a serial terminal, which would turn on the live status line,
# so the output goes to a file first and is printed afterwards, followed by the exit code.
# --summarise replaces the "Error in data" lines by their first two and one summary line with
# their count and the first and last LBN: a counterfeit stick gives hundreds of thousands of
# them, too many for the serial line. The engine reports LBNs in ascending order, one line at
# most each, so count = last - first + 1 means no LBN in between was missed.
summarise=0
if [ "$1" = --summarise ]; then summarise=1; shift; fi
./drevanta-cli "$@" > /tmp/cli.out 2>&1
rc=$?
if [ "$summarise" = 1 ]; then
  pattern=' - ! Error in data at LBN = '
  grep -v -F "$pattern" /tmp/cli.out
  grep -F "$pattern" /tmp/cli.out > /tmp/compare.out
  head -n 2 /tmp/compare.out
  lbn() { sed -n 's/^.* LBN = \([0-9]*\) .*$/\1/p'; }
  echo "summary: compare-lines=$(wc -l < /tmp/compare.out)" \
       "first=$(head -n 1 /tmp/compare.out | lbn) last=$(tail -n 1 /tmp/compare.out | lbn)"
else
  cat /tmp/cli.out
fi
echo "drevanta-cli exit code: $rc"
