#!/usr/bin/env bash
# Runs clang-tidy with the committed .clang-tidy over every source file of the build's compile
# database; fails on any finding. Usage: check-tidy.sh [BUILD_DIR] (default build, configured).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
[ -f "$build/compile_commands.json" ] || { echo "Tidy: no $build/compile_commands.json; build first" >&2; exit 1; }
top=$(pwd)
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! run-clang-tidy -p "$build" -j "$(nproc)" -quiet \
  "^$top/(platform|lmlib|device|engine|startup|ui|cli|app|tests|bench)/" >"$log" 2>&1 ||
  grep -q 'error:\|warning:' "$log"; then
  sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -E 'error:|warning:' | sort -u >&2 || cat "$log" >&2
  echo "Tidy: findings above (checks in .clang-tidy)." >&2
  exit 1
fi
echo "Tidy: no findings."
