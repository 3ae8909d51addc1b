#!/usr/bin/env bash
# A Full test of drevanta-cli against `dd bs=64k oflag=direct` followed by
# `dd bs=64k iflag=direct`, on the same loop device over a file in RAM, in paired runs: each
# round times both, in alternating order. Prints every round, the medians of the times and the
# median of the rounds' ratios, which a machine whose speed drifts from round to round moves
# least; the engine keeps up with the device when that is at most 1.00.
#
# Usage (root): bench/engine_vs_dd.sh BUILD_DIR [ROUNDS] [SIZE]    defaults: 15 rounds, 1G
set -euo pipefail

BUILD_DIR="${1:?usage: engine_vs_dd.sh BUILD_DIR [ROUNDS] [SIZE]}"
ROUNDS="${2:-15}"
SIZE="${3:-1G}"
CLI="$(cd "$BUILD_DIR" && pwd)/cli/drevanta-cli"
[ -x "$CLI" ] || { echo "no drevanta-cli in $BUILD_DIR" >&2; exit 2; }
[ "$(id -u)" = 0 ] || { echo "needs root (losetup)" >&2; exit 2; }

IMG="$(mktemp /dev/shm/drevanta-bench.XXXXXX.img)"
DEV=""
WORK="$(mktemp -d)"
cleanup() {
  [ -n "$DEV" ] && losetup -d "$DEV"
  rm -f "$IMG"; rm -rf "$WORK"
}
trap cleanup EXIT
truncate -s "$SIZE" "$IMG"
DEV="$(losetup -f --show "$IMG")"
BLOCKS=$(( $(blockdev --getsize64 "$DEV") / 65536 ))
# The first write into the file takes its memory; no round should pay for that.
dd if=/dev/zero of="$DEV" bs=64k count="$BLOCKS" oflag=direct status=none

# seconds COMMAND...: wall time of the command in seconds. A failed command (for the engine: a
# test that found errors) ends the benchmark, so every figure is of a whole, clean run.
seconds() {
  local start end
  start=$(date +%s%N)
  "$@" > "$WORK/out" 2>&1 || { cat "$WORK/out" >&2; echo "failed: $*" >&2; exit 1; }
  end=$(date +%s%N)
  awk -v ns=$((end - start)) 'BEGIN { printf "%.3f", ns / 1e9 }'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
run_dd() {
  dd if=/dev/zero of="$DEV" bs=64k count="$BLOCKS" oflag=direct status=none &&
    dd if="$DEV" of=/dev/null bs=64k count="$BLOCKS" iflag=direct status=none
}
run_engine() {
  "$CLI" /Mult /AllDiskTypes "/Drive:$DEV" /TestMode:Full /NoWriteWarning
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "loop device $DEV over $IMG ($SIZE), $BLOCKS blocks of 64 KiB, $ROUNDS rounds"
printf '%-6s %10s %10s %7s\n' round "dd (s)" "engine (s)" ratio
: > "$WORK/dd"; : > "$WORK/engine"; : > "$WORK/ratio"
for ((i = 1; i <= ROUNDS; i++)); do
  if ((i % 2)); then
    d=$(seconds run_dd); e=$(seconds run_engine)
  else
    e=$(seconds run_engine); d=$(seconds run_dd)
  fi
  r=$(ratio "$e" "$d")
  echo "$d" >> "$WORK/dd"; echo "$e" >> "$WORK/engine"; echo "$r" >> "$WORK/ratio"
  printf '%-6s %10s %10s %7s\n' "$i" "$d" "$e" "$r"
done
md=$(median < "$WORK/dd"); me=$(median < "$WORK/engine")
printf '%-6s %10s %10s %7s\n' median "$md" "$me" "$(ratio "$me" "$md")"
printf "median of the rounds' ratios: %.3f\n" "$(median < "$WORK/ratio")"
