#!/usr/bin/env bash
# Installs, builds and runs every test: unit and window tests (under Xvfb), the unit tests again
# with AddressSanitizer and UndefinedBehaviorSanitizer, then the system tests on an emulated stick.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
(cd build && xvfb-run -a -s "-screen 0 1600x1200x24" ctest --output-on-failure -j2)

BUILD_DIR=build-asan bash scripts/build.sh -DDREVANTA_SANITIZE=ON -DDREVANTA_GUI=OFF -DDREVANTA_BENCH=OFF
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j2 -L unit)

if [ -x tests/system/run.sh ]; then
  bash tests/system/run.sh build
fi

# The fuzz programs, briefly, as a smoke run (fuzz/run.sh; FUZZ_SECONDS sets the time per program).
FUZZ_SECONDS=${FUZZ_SECONDS:-30} bash fuzz/run.sh
