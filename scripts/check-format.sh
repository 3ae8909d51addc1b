#!/usr/bin/env bash
# Fails when a C++ file deviates from the committed .clang-format, naming each such file.
# Usage: check-format.sh [ROOT]
set -euo pipefail
root=${1:-$(dirname "$0")/..}
cd "$root"
mapfile -t files < <(find platform lmlib device engine startup ui cli app tests bench fuzz \
  -type f \( -name '*.cpp' -o -name '*.h' \) 2>/dev/null | sort)
if ! report=$(clang-format --dry-run --Werror "${files[@]}" 2>&1); then
  # Each deviation is reported as "file:line:col: error: ..."; name each file once.
  grep -o '^[^:]*:[0-9]*:[0-9]*: error' <<<"$report" | cut -d: -f1 | sort -u |
    sed 's/$/: not formatted/' >&2
  echo "Format: run clang-format -i on the files above." >&2
  exit 1
fi
echo "Format: ${#files[@]} files follow .clang-format."
