#!/usr/bin/env bash
# The quick check of drevanta-cli on simulated drives that move data like a USB 2.0 stick
# (speed=20 MiB/s): a good 2 TiB drive, a 2 TiB counterfeit holding 8 GiB that wraps, one whose
# lost writes read as zeros, and one with a 64 MiB write cache in front. For each: the volume the
# check wrote and read, its time, and its verdict line; beside it the time a Full test (every
# byte written and read once) would take at the same speed.
#
# Usage: bench/quick_check.sh BUILD_DIR
set -euo pipefail

BUILD_DIR="${1:?usage: quick_check.sh BUILD_DIR}"
CLI="$(cd "$BUILD_DIR" && pwd)/cli/drevanta-cli"
[ -x "$CLI" ] || { echo "no drevanta-cli in $BUILD_DIR" >&2; exit 2; }
SPEED=20
LOG="$(mktemp)"
trap 'rm -f "$LOG"' EXIT

cases=(
  "good 2 TiB|sim:2t|2199023255552"
  "wrap fake|sim:2t,real=8g|2199023255552"
  "zeros fake|sim:2t,real=8g,lost=zeros|2199023255552"
  "cached fake|sim:2t,real=8g,lost=zeros,cache=64m|2199023255552"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name drive bytes <<<"$entry"
  start=$(date +%s.%N)
  code=0
  "$CLI" "/Drive:$drive,speed=$SPEED" /TestMode:Quick /NoWriteWarning >"$LOG" 2>&1 || code=$?
  end=$(date +%s.%N)
  volume=$(sed -n 's/.*The quick check wrote \(.*\) and read \(.*\) in \(.*\) commands\./written \1, read \2, \3 commands/p' "$LOG")
  verdict=$(sed -n 's/^[0-9:.]* - \(Verdict: .*\)/\1/p' "$LOG")
  full=$(awk -v b="$bytes" -v s="$SPEED" 'BEGIN { t = 2 * b / (s * 1048576); printf "%d:%02d:%02d", t / 3600, t % 3600 / 60, t % 60 }')
  printf '%-12s %s\n' "$name" "$drive,speed=$SPEED"
  printf '  %s\n' "$volume"
  printf '  quick check: %.1f s, exit code %d; full test at %d MiB/s: %s\n' \
    "$(echo "$end - $start" | bc)" "$code" "$SPEED" "$full"
  printf '  %s\n' "$verdict"
done
