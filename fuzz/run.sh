#!/usr/bin/env bash
# Builds the fuzz programs with clang (AddressSanitizer, libFuzzer) into build-fuzz/ and runs
# each for a bounded time (FUZZ_SECONDS, default 30) from its seed corpus, as many at once as
# there are processors.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-30}
dir=${FUZZ_BUILD_DIR:-build-fuzz}
source scripts/ccache.sh
CXX=clang++ cmake -S . -B "$dir" -G Ninja "${launcher[@]}" -DDREVANTA_FUZZ=ON -DDREVANTA_GUI=OFF \
  -DDREVANTA_BENCH=OFF >/dev/null
targets=$(cd fuzz && ls fuzz_*.cpp | sed 's/\.cpp$//')
cmake --build "$dir" --target $targets
export LSAN_OPTIONS=suppressions=$PWD/fuzz/lsan.supp
# One program a processor at a time; each one's output is shown when it ends.
fuzz_one() {
  local t=$1 corpus rc=0
  corpus=$(mktemp -d)
  "$dir/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$dir/fuzz/$t-" "$corpus" "fuzz/corpus/${t#fuzz_}" >"$dir/fuzz/$t.log" 2>&1 || rc=$?
  rm -rf "$corpus"
  echo "== $t for ${seconds}s: exit $rc"
  cat "$dir/fuzz/$t.log"
  return $rc
}
running=0
failed=0
for t in $targets; do
  if [ "$running" -ge "$(nproc)" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
  fuzz_one "$t" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
exit $failed
