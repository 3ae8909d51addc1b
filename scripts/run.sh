#!/usr/bin/env bash
# Installs, builds and runs a "Write, read and compare" test on the drive named as the first
# argument (for example sdb, or a simulated drive such as sim:64m,bad=1000-1099); without one it
# tests the built-in simulated drive.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
drive=${1:-sim:64m,bad=1000-1099,flaky=2000-2009x1}
exec ./build/cli/drevanta-cli "/Drive:$drive" /TestMode:Full /NoWriteWarning
