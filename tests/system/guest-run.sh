#!/bin/sh
# Runs inside the guest (busybox sh): guest-run.sh drevanta-cli arguments...
# The guest's standard output is a serial terminal, which would turn on the live status line,
# so the output goes to a file first and is printed afterwards, followed by the exit code.
./drevanta-cli "$@" > /tmp/cli.out 2>&1
rc=$?
cat /tmp/cli.out
echo "drevanta-cli exit code: $rc"
