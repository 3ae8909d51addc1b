#!/usr/bin/env bash
# The format and include-direction checks pass on the tree as it is and fail, naming the file, on
# a copy with one planted violation of each kind.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fresh_copy() {
  rm -rf "$work/tree"
  mkdir -p "$work/tree"
  (cd "$repo" && cp -r .clang-format platform lmlib device engine startup ui cli app tests bench fuzz \
    "$work/tree/")
}

# expect_failure CHECK FILE LINE-TO-ADD: the check must fail and name FILE.
expect_failure() {
  fresh_copy
  printf '%s\n' "$3" >>"$work/tree/$2"
  if bash "$repo/scripts/$1" "$work/tree" >"$work/out" 2>&1; then
    echo "FAIL: $1 accepted $2 with: $3"
    failures=$((failures + 1))
  elif ! grep -q "$2" "$work/out"; then
    echo "FAIL: $1 failed without naming $2:"
    cat "$work/out"
    failures=$((failures + 1))
  else
    echo "ok: $1 refuses $2 with: $3"
  fi
}

fresh_copy
for check in check-format.sh check-layers.sh; do
  if ! bash "$repo/scripts/$check" "$work/tree" >"$work/out" 2>&1; then
    echo "FAIL: $check refuses the tree as it is:"
    cat "$work/out"
    failures=$((failures + 1))
  fi
done

expect_failure check-format.sh engine/TestRun.cpp 'int  Badly (  ){return 0 ;}'
expect_failure check-format.sh tests/engine/CluStt_test.cpp 'namespace x
{
}'
expect_failure check-layers.sh engine/TestRun.cpp '#include "ui/CDrevantaDlg.h"'
expect_failure check-layers.sh platform/posix/files.cpp '#include "lmlib/lString.h"'
expect_failure check-layers.sh device/lDirIo.cpp '#include "startup/StartupFlags.h"'
expect_failure check-layers.sh ui/CDrevantaDlg.cpp '#include "cli/ConsoleLog.h"'
expect_failure check-layers.sh cli/ConsoleLog.cpp '#include "app/gui/CDrevantaApp.h"'
expect_failure check-layers.sh ui/logic/MapGeometry.h '#include <wx/window.h>'
expect_failure check-layers.sh ui/logic/CWinMgr.cpp '#include "ui/mapcontrol.h"'
expect_failure check-layers.sh lmlib/lFile.cpp '#include "platform/posix/device_fd.h"'

[ "$failures" -eq 0 ] || exit 1
