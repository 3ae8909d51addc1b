#!/usr/bin/env bash
# Builds the fuzz programs with clang (AddressSanitizer, libFuzzer) into build-fuzz/ and runs
# each for a bounded time (FUZZ_SECONDS, default 30) from its seed corpus.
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
for t in $targets; do
  corpus=$(mktemp -d)
  seeds=fuzz/corpus/${t#fuzz_}
  echo "== $t for ${seconds}s"
  "$dir/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$dir/fuzz/$t-" "$corpus" "$seeds"
  rm -rf "$corpus"
done
