#!/usr/bin/env bash
# Configures and builds into build/ (or $BUILD_DIR) with extra CMake arguments passed through;
# $TARGET, when set, builds only those targets (separated by spaces). The tests and benchmarks
# are built unless an argument turns them off, also in a tree that scripts/run.sh configured
# without them.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${BUILD_DIR:-build}
source scripts/ccache.sh
cmake -S . -B "$dir" -G Ninja "${launcher[@]}" -DDREVANTA_TESTS=ON -DDREVANTA_BENCH=ON "$@" >/dev/null
# shellcheck disable=SC2086 # one word a target
cmake --build "$dir" ${TARGET:+--target $TARGET}
