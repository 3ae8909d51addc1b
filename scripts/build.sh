#!/usr/bin/env bash
# Configures and builds into build/ (or $BUILD_DIR) with extra CMake arguments passed through;
# $TARGET, when set, builds only that target.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${BUILD_DIR:-build}
source scripts/ccache.sh
cmake -S . -B "$dir" -G Ninja "${launcher[@]}" "$@" >/dev/null
cmake --build "$dir" ${TARGET:+--target "$TARGET"}
