#!/usr/bin/env bash
# Runs the Windows programs that scripts/build-windows.sh made, under Wine on a virtual display:
# the runtime library's and the engine's unit tests, drevanta-cli.exe on simulated drives,
# compared with the Linux program (build/, or $LINUX_BUILD_DIR), and drevanta.exe's window, whose
# picture is kept as drevanta-window.png in the build folder. Prints PASS or FAIL per check.
set -euo pipefail
if [ -z "${DREVANTA_WINDOWS_XVFB:-}" ]; then
  export DREVANTA_WINDOWS_XVFB=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
cd "$(dirname "$0")/.."
root=$PWD
dir=$root/${BUILD_DIR:-build-windows}
linux=$root/${LINUX_BUILD_DIR:-build}
cache=${DREVANTA_CACHE:-$HOME/.cache/drevanta}
export WINEPREFIX=${WINEPREFIX:-$cache/wineprefix} WINEDEBUG=-all
# No .NET or browser engine: nothing here needs them, and their installers would ask on screen.
export WINEDLLOVERRIDES="mscoree,mshtml="
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
[ -d "$WINEPREFIX" ] || wineboot -i >/dev/null 2>&1

failed=0
check() {
  if [ "$2" = 0 ]; then echo "PASS $1"; else echo "FAIL $1"; failed=1; fi
}

# Tests that state the Linux forms and are left out here, by reason:
# - gtest on Windows matches death-test messages with its simple expressions, without [] or {};
linux_only="StringTest.IndexAtLengthIsZeroAndBeyondNamesTheString:StringTest.SyncLenFindsAnOverrun"
linux_only+=":StringTest.NullTextIsAZeroUsageError:StringTest.EveryOperationOnADestroyedStringIsCaught"
linux_only+=":DataTest.IndexBeyondLengthIsARunTimeError:DataTest.ListsOfPointerSizedEntries"
linux_only+=":DataTest.EveryOperationOnADestroyedBufferIsCaught"
linux_only+=":FormatTest.DestroyedStringEndsAtTheAppendCheck:HelpersTest.NowTextsHaveTheirFixedForms"
linux_only+=":ReportTest.ReportsFromTwoThreadsDoNotInterleave"
# - a death test's child is the program started again, with a temporary folder of its own, and
#   its output carries gtest's banner;
linux_only+=":LFile.DyingMidWriteKeepsThePreviousFile:ReportTest.ConsoleReportsGoToStandardOutput"
# - file names with '/' separators and without ".exe", symbolic links;
linux_only+=":FileNames.*:FileChecks.*:NumberedNames.NextNumberedExtCounts:StateTest.ProgramPathAndNames"
linux_only+=":StateTest.ProgramFileNameForm:LFindFile.ResultFields"
linux_only+=":LLog.AFileErrorIsRecordedAndTheNextLineOpensTheFileAgain"
linux_only+=":LFile.CreatePathMakesTheMissingDirectories:LFile.BadModesAreInternalErrors"
# - errno codes and their texts (a missing file and a missing folder are one code on Linux).
linux_only+=":ReportTest.SystemErrorTexts:ReportTest.FinalReportsEndTheProcessWithTheirCode"
linux_only+=":LFile.OpenFailuresNameTheirDisposition:LFile.LaterFailuresNameTheirStep"
linux_only+=":LFindFile.MissingDirectoryIsRecordedWithErrorMode"
rc=0
wine "$dir/tests/lmlib/lmlib_tests.exe" --gtest_filter="-$linux_only" >lmlib.txt 2>&1 || rc=$?
tr -d '\r' <lmlib.txt | grep -E '^\[  (PASSED|FAILED) ' || tail -5 lmlib.txt
check "runtime library unit tests" "$rc"
rc=0
wine "$dir/tests/engine/engine_tests.exe" >engine.txt 2>&1 || rc=$?
tr -d '\r' <engine.txt | grep -E '^\[  (PASSED|FAILED) ' || tail -5 engine.txt
check "engine unit tests" "$rc"

cli=$dir/cli/drevanta-cli.exe
# One Full test without questions; the log without its time stamps.
run_cli() {
  local rc=0
  wine "$cli" "/Drive:$1" /TestMode:Full /NoWriteWarning >"$2" 2>&1 || rc=$?
  tr -d '\r' <"$2" | sed 's/^[0-9:.]* - //' >"$2.lines"
  return "$rc"
}

rc=0
run_cli sim:64m good.txt || rc=$?
grep -q 'Total errors: Read fatal=0, Read recoverable=0; Write fatal=0, Write recoverable=0; Comparsion=0' \
  good.txt.lines || rc=1
check "a good drive passes with exit code 0" "$rc"

# The fatal lines as on Linux; only the system's text at their end is the platform's own, and on
# Windows it is the device-side failure code 21.
bad=sim:64m,bad=1000-1099
rc=0
code=0
run_cli "$bad" bad.txt || code=$?
[ "$code" = 11 ] || rc=1
grep ' fatal ' bad.txt.lines >bad.fatal || rc=1
[ "$(wc -l <bad.fatal)" = 4 ] || rc=1
grep -qv '(21\.)$' bad.fatal && rc=1
if [ -x "$linux/cli/drevanta-cli" ]; then
  "$linux/cli/drevanta-cli" "/Drive:$bad" /TestMode:Full /NoWriteWarning 2>&1 |
    sed 's/^[0-9:.]* - //' | grep ' fatal ' | sed 's/ -- [^-]*$//' >linux.fatal || true
  sed 's/ -- [^-]*$//' bad.fatal | diff linux.fatal - || rc=1
else
  echo "no Linux drevanta-cli in $linux to compare with"
  rc=1
fi
check "bad=1000-1099 gives the Linux program's fatal lines and exit code 11 (failing)" "$rc"

rc=0
code=0
run_cli sim:256m,real=64m fake.txt || code=$?
[ "$code" = 10 ] || rc=1
grep -q '^! Error in data at LBN = ' fake.txt.lines || rc=1
grep -q '^Verdict: 131072 of 524288 LBNs compared' fake.txt.lines || rc=1
check "a counterfeit gives comparison errors and exit code 10 (fake)" "$rc"

# The window on a simulated drive: its caption, and a picture of it after a short test.
rc=0
wine "$dir/app/gui/drevanta.exe" /Mult /Drive:sim:64m /TestMode:Full /NoWriteWarning \
  >window.txt 2>&1 &
window=$(timeout 120 xdotool search --sync --name '^Drevanta v[0-9]' | head -1) || true
if [ -n "$window" ]; then
  echo "window: $(xdotool getwindowname "$window")"
  sleep 5
  import -window "$window" "$dir/drevanta-window.png" || rc=1
  [ -s "$dir/drevanta-window.png" ] || rc=1
else
  tail -5 window.txt
  rc=1
fi
check "drevanta.exe opens its window titled \"Drevanta v...\" (picture: $dir/drevanta-window.png)" "$rc"

wineserver -k 2>/dev/null || true
exit "$failed"
