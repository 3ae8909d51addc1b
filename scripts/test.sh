#!/usr/bin/env bash
# Installs, builds and runs every test: the format and include-direction checks, clang-tidy, unit
# and window tests (under Xvfb), the unit tests again with AddressSanitizer and
# UndefinedBehaviorSanitizer, the engine tests with ThreadSanitizer, the Debian package (checked,
# then installed in a clean chroot), the Windows build under Wine, the system tests on an emulated
# stick, and a short run of each fuzz program.
set -euo pipefail
cd "$(dirname "$0")/.."
# Each stage's time, for keeping the whole run short: the time it took, and the processor time
# its programs used, which tells what it would take on a machine with nothing else running.
times_file=$(mktemp)
trap 'rm -f "$times_file"' EXIT
# Sets cpu to the processor seconds of the finished stages. `times` runs in this shell: in a
# subshell it would not count them.
read_cpu() {
  times >"$times_file"
  cpu=$(awk 'NR == 2 { t = 0; for (i = 1; i <= 2; i++) { split($i, p, "m"); t += p[1] * 60 + p[2] } printf "%d", t }' "$times_file")
}
last=$SECONDS
read_cpu
last_cpu=$cpu
stage_done() {
  read_cpu
  echo "== stage $1: $((SECONDS - last)) s (processor time $((cpu - last_cpu)) s)"
  last=$SECONDS
  last_cpu=$cpu
}

bash scripts/install-test-deps.sh
stage_done packages
# Source checks first: they take seconds and name the file at fault.
bash scripts/check-format.sh
bash scripts/check-layers.sh
stage_done "source checks"
bash scripts/build.sh
stage_done build
bash scripts/check-tidy.sh build
stage_done clang-tidy
(cd build && xvfb-run -a -s "-screen 0 1600x1200x24" ctest --output-on-failure -j2)
stage_done "unit and window tests"

# Optimised as AddressSanitizer advises (-O1), with line tables only: its reports name the file and
# line, and the tree compiles in much less time than with full debugging information.
BUILD_DIR=build-asan bash scripts/build.sh -DDREVANTA_SANITIZE=ON -DDREVANTA_GUI=OFF -DDREVANTA_BENCH=OFF \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG"
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j2 -L unit)
stage_done "ASan and UBSan"

# The engine's threads (test thread, status hand-over, cluster map) under ThreadSanitizer.
BUILD_DIR=build-tsan TARGET=engine_tests bash scripts/build.sh -DDREVANTA_TSAN=ON -DDREVANTA_GUI=OFF \
  -DDREVANTA_BENCH=OFF
TSAN_OPTIONS=halt_on_error=1 build-tsan/tests/engine/engine_tests
stage_done TSan

bash scripts/check-package.sh
stage_done package

# The Windows programs, cross-built with mingw-w64 and run under Wine.
bash scripts/build-windows.sh
bash scripts/test-windows.sh
stage_done windows

if [ -x tests/system/run.sh ]; then
  bash tests/system/run.sh build
fi
stage_done "system tests"

# The fuzz programs, briefly, as a smoke run (fuzz/run.sh; FUZZ_SECONDS sets the time per program).
FUZZ_SECONDS=${FUZZ_SECONDS:-30} bash fuzz/run.sh
stage_done fuzzing
