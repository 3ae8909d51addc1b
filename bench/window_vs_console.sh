#!/usr/bin/env bash
# Times a Full test of one simulated drive in the console program and in the window (under
# Xvfb), one after the other on the same machine, and prints both times and their ratios: of the
# whole runs, and of the tests alone (from their log stamps).
# Both write a log file, so both do the same work for every report line.
# Usage: bench/window_vs_console.sh [drive [key]...]   (default sim:1g,real=128m, a counterfeit;
# add /AllErrorLines to flood the log with one line per differing LBN). Further keys go to both
# programs. The programs are taken from $BUILD_DIR (default build/).
set -euo pipefail
cd "$(dirname "$0")/.."
drive=${1:-sim:1g,real=128m}
keys=("${@:2}")
if [ -z "${DREVANTA_BENCH_XVFB:-}" ]; then
    export DREVANTA_BENCH_XVFB=1
    exec xvfb-run -a -s "-screen 0 1600x1200x24" "$0" "$drive" "${keys[@]}"
fi

build=$(realpath "${BUILD_DIR:-build}")
work=$(mktemp -d)
window_pid=
cleanup() {
    if [ -n "$window_pid" ]; then
        kill "$window_pid" 2>/dev/null || true
        wait "$window_pid" 2>/dev/null || true
    fi
    [ -n "${KEEP_WORK:-}" ] && echo "kept $work" || rm -rf "$work"
}
trap cleanup EXIT

seconds_since() {
    awk -v now="$(date +%s.%N)" -v then="$1" 'BEGIN { printf "%.2f", now - then }'
}

start=$(date +%s.%N)
status=0
"$build/cli/drevanta-cli" "/Drive:$drive" /TestMode:Full /NoWriteWarning "${keys[@]}" \
    "/Log:$work/console.Log" \
    >/dev/null 2>&1 || status=$?
console=$(seconds_since "$start")
if ! grep -q "Stop of logging" "$work/console.Log"; then
    echo "the console test did not finish (exit code $status)" >&2
    exit 1
fi

# A portable copy of the window program keeps its settings beside itself: the log box ticked
# and a log file whose closing banner tells when the test has ended. Its own name keeps it clear
# of the single-instance guard of any other copy running on the machine.
program="$work/drevanta-bench-$$"
cp "$build/app/gui/drevanta" "$program"
printf 'LogFn = %s\nLogEnable = 1\n' "$work/window.Log" >"$program.Ini"
start=$(date +%s.%N)
"$program" "/Drive:$drive" /TestMode:Full /NoWriteWarning "${keys[@]}" >/dev/null 2>&1 &
window_pid=$!
until grep -q "Stop of logging" "$work/window.Log" 2>/dev/null; do
    if ! kill -0 "$window_pid" 2>/dev/null; then
        echo "the window ended before its test did" >&2
        exit 1
    fi
    sleep 0.05
done
window=$(seconds_since "$start")

# The same report lines in both logs (the stamps and the speeds differ).
strip() { sed -n 's/^.* i [0-9:.]* - //p' "$1"; }
if ! cmp -s <(strip "$work/console.Log" | grep -v '^Tested total') \
    <(strip "$work/window.Log" | grep -v '^Tested total'); then
    echo "warning: the two log files differ in their lines" >&2
fi
lines=$(strip "$work/window.Log" | wc -l)
printf 'drive %s %s, %s log lines\n' "$drive" "${keys[*]}" "$lines"
# The test's own time, from the banner's stamp to the last line's: start-up and the window's
# noticing of the end left out.
test_seconds() {
    sed -n 's/^.* i \([0-9]*\):\([0-9]*\):\([0-9.]*\) - .*$/\1 \2 \3/p' "$1" |
        awk 'NR == 1 { first = $1 * 3600 + $2 * 60 + $3 } { last = $1 * 3600 + $2 * 60 + $3 }
             END { printf "%.2f", last - first }'
}
awk -v c="$console" -v w="$window" -v tc="$(test_seconds "$work/console.Log")" \
    -v tw="$(test_seconds "$work/window.Log")" 'BEGIN {
        printf "            whole run   test alone\n"
        printf "console     %7.2f s   %8.2f s\n", c, tc
        printf "window      %7.2f s   %8.2f s\n", w, tw
        printf "ratio       %7.2f     %8.2f\n", w / c, (tc > 0 ? tw / tc : 0) }'
