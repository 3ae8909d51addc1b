#!/bin/sh
# Runs inside the guest (busybox sh): guest-run.sh [--summarise] drevanta-cli arguments...
# The guest's standard output is a serial terminal, which would turn on the live status line,
# so the output goes to a file first and is printed afterwards, followed by the exit code.
# --summarise replaces the "Error in data" lines by one summary line (a counterfeit stick gives
# millions of them, too many for the serial line): their count, first and last LBN, and how
# many LBNs did not follow the previous one.
summarise=0
if [ "$1" = --summarise ]; then summarise=1; shift; fi
./drevanta-cli "$@" > /tmp/cli.out 2>&1
rc=$?
if [ "$summarise" = 1 ]; then
  awk '
    /^[0-9:.]+ - ! Error in data at LBN = / {
      lbn = $10 + 0
      if (n == 0) first = lbn; else if (lbn != last + 1) gaps++
      last = lbn; n++
      if (n <= 2) print
      next
    }
    { print }
    END { printf "summary: compare-lines=%d first=%d last=%d gaps=%d\n", n, first, last, gaps }
  ' /tmp/cli.out
else
  cat /tmp/cli.out
fi
echo "drevanta-cli exit code: $rc"
