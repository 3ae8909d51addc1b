#!/usr/bin/env bash
# Installs what the build needs, builds the two programs (not the tests) and runs a "Write, read
# and compare" test on the drive named as the first argument (for example sdb, or a simulated
# drive such as sim:64m,bad=1000-1099); without one it tests a simulated counterfeit drive
# (reports 256 MiB, stores 64 MiB) to show errors being found.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
TARGET="drevanta drevanta-cli" bash scripts/build.sh -DDREVANTA_TESTS=OFF -DDREVANTA_BENCH=OFF
drive=${1:-sim:256m,real=64m}
exec ./build/cli/drevanta-cli "/Drive:$drive" /TestMode:Full /NoWriteWarning
