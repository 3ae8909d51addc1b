# Helpers of the system tests: counting, running one guest, asserting log lines.
# Sourced by run.sh; expects RIG, PAYLOAD, WORK and GUEST_TIMEOUT.

PASSED=0; FAILED=0; SKIPPED=0

skip() { # skip NAME REASON
  echo "SKIP: $1 ($2)"; SKIPPED=$((SKIPPED + 1))
}

summary_and_exit() {
  local line="$PASSED passed, $FAILED failed"
  [ "$SKIPPED" -gt 0 ] && line+=", $SKIPPED skipped"
  echo "$line"
  [ "$FAILED" -eq 0 ]
  exit $?
}

# ---------------------------------------------------------------- one check
# begin_check NAME; any number of expect_* calls; end_check. A check passes when every
# expectation held; each failed one is printed under the FAIL line.
begin_check() {
  CHECK_NAME="$1"; CHECK_PROBLEMS=()
}
problem() { CHECK_PROBLEMS+=("$*"); }
end_check() { # end_check [FILE to show on failure]
  if [ "${#CHECK_PROBLEMS[@]}" -eq 0 ]; then
    echo "PASS: $CHECK_NAME"; PASSED=$((PASSED + 1))
  else
    echo "FAIL: $CHECK_NAME"; FAILED=$((FAILED + 1))
    printf '      %s\n' "${CHECK_PROBLEMS[@]}"
    if [ -n "${1:-}" ] && [ -f "$1" ]; then
      echo "      --- output (first 40 lines) ---"
      head -n 40 "$1" | sed 's/^/      | /'
    fi
  fi
}

expect_line() { # expect_line FILE 'exact line'
  grep -Fxq -- "$2" "$1" || problem "missing line: $2"
}
expect_no_line() { # expect_no_line FILE REGEX
  local hit
  hit="$(grep -E -m1 -- "$2" "$1")" && problem "unexpected line: $hit"
}
expect_count() { # expect_count FILE REGEX N
  local n
  n="$(grep -Ec -- "$2" "$1")"
  [ "$n" = "$3" ] || problem "expected $3 lines matching /$2/, found $n"
}
expect_eq() { # expect_eq WHAT EXPECTED ACTUAL
  [ "$2" = "$3" ] || problem "$1: expected $2, got $3"
}
# The lines of FILE matching REGEX must appear in this order (others may come between).
expect_order() { # expect_order FILE 'exact line'...
  local file="$1" prev=0 n line; shift
  for line in "$@"; do
    n="$(grep -Fxn -- "$line" "$file" | head -n1 | cut -d: -f1)"
    if [ -z "$n" ]; then problem "missing line: $line"; return; fi
    [ "$n" -gt "$prev" ] || problem "out of order: $line"
    prev="$n"
  done
}

# ---------------------------------------------------------------- one guest
# guest NAME RIG-OPTIONS... -- 'guest command line'
# Boots the rig with the payload and runs the command. Leaves NAME.out (stdout), NAME.err,
# NAME.log (the log lines without their time stamps), RIG_RC, CLI_RC (from guest-run.sh's last
# line, empty if missing) and GUEST_SECONDS.
guest() {
  local name="$1" t0; shift
  OUT="$WORK/$name.out"; ERR="$WORK/$name.err"; LOG="$WORK/$name.log"
  t0=$(date +%s.%N)
  "$RIG/run-guest.sh" --payload "$PAYLOAD" --timeout "$GUEST_TIMEOUT" "$@" > "$OUT" 2> "$ERR"
  RIG_RC=$?
  GUEST_SECONDS=$(awk -v a="$t0" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }')
  CLI_RC="$(sed -n 's/^drevanta-cli exit code: \([0-9]*\)$/\1/p' "$OUT" | tail -n1)"
  strip_stamps < "$OUT" > "$LOG"
}

# Log lines carry the log pane's elapsed-time stamp "hh:mm:ss.cc - ".
STAMP_RE='^[0-9]{2}:[0-9]{2}:[0-9]{2}\.[0-9]{2} - '
strip_stamps() { sed -E "s/$STAMP_RE//"; }

# Common expectations on a guest run: the rig worked, drevanta-cli ended with the given exit
# code, and every line it printed is a log line with its stamp (unless told "unstamped").
expect_guest_ok() { # expect_guest_ok EXPECTED_CLI_RC [unstamped]
  if [ "$RIG_RC" != 0 ]; then
    problem "rig exit code $RIG_RC (124 = time-out, a hang): $(tail -n 5 "$ERR" | tr '\n' ' ')"
    return
  fi
  expect_eq "drevanta-cli exit code" "$1" "$CLI_RC"
  [ "${2:-}" = unstamped ] && return
  local unstamped
  unstamped="$(grep -Ev "$STAMP_RE" "$OUT" |
               grep -Ev '^(first drevanta-cli |drevanta-cli exit code: )' | head -n1)"
  [ -z "$unstamped" ] || problem "line without time stamp: $unstamped"
}
