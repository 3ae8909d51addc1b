#!/usr/bin/env bash
# System tests: drevanta-cli against a real Linux kernel talking to an emulated USB stick, plus
# host-side checks with loop devices. Usage: tests/system/run.sh BUILD_DIR
#
# The guest checks need the stick rig beside the repository (../shared/rig, or $DREVANTA_RIG)
# and root; without them they are skipped and counted as such. Each check prints PASS, FAIL or
# SKIP; the last line is "N passed, N failed" (", N skipped" when something was skipped).
# Exit code: 1 when a check failed, else 0.
#
# DREVANTA_SYSTEM_CHECKS runs only the checks it names: file names without ".sh", separated by
# spaces (e.g. "05-counterfeit host-quick-fakes"); empty, every check runs.
set -uo pipefail

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
REPO="$(cd "$HERE/../.." && pwd)"
BUILD_DIR="${1:?usage: run.sh BUILD_DIR}"
CLI="$(cd "$BUILD_DIR" 2>/dev/null && pwd)/cli/drevanta-cli"
RIG="${DREVANTA_RIG:-$REPO/../shared/rig}"
# Each guest is killed after this long: a hang is a failure, never a stuck CI job.
GUEST_TIMEOUT="${DREVANTA_GUEST_TIMEOUT:-240}"

# shellcheck source=tests/system/lib.sh
. "$HERE/lib.sh"

WORK="$(mktemp -d "${TMPDIR:-/tmp}/drevanta-system.XXXXXX")"
trap 'rm -rf "$WORK"' EXIT
STAGE_START=$(date +%s)

ONLY="${DREVANTA_SYSTEM_CHECKS:-}"
selected() { # selected FILE
  [ -z "$ONLY" ] || [[ " $ONLY " == *" $(basename "$1" .sh) "* ]]
}

rig_ready() {
  if [ "$(id -u)" != 0 ]; then
    SKIP_REASON="not running as root (the rig needs root)"; return 1
  fi
  if [ ! -x "$RIG/run-guest.sh" ]; then
    SKIP_REASON="no stick rig at $RIG"; return 1
  fi
  if [ ! -c /dev/fuse ]; then
    SKIP_REASON="/dev/fuse missing (the rig's faulty sticks need FUSE)"; return 1
  fi
  # The rig keeps its cache in ~/.cache, but its setup also drops a .gitignore into its own
  # folder when it can (root always can): run a private copy so the shared one stays untouched.
  cp -a "$RIG" "$WORK/rig" && RIG="$WORK/rig"
  if ! "$RIG/setup.sh" > "$WORK/rig-setup.log" 2>&1; then
    echo "rig setup failed:"; tail -n 20 "$WORK/rig-setup.log"
    SKIP_REASON="the rig's setup failed (log above)"; return 1
  fi
  return 0
}

if [ ! -x "$CLI" ]; then
  echo "FAIL: drevanta-cli not built ($CLI)"
  FAILED=1
  summary_and_exit
fi

PAYLOAD="$WORK/payload"
mkdir -p "$PAYLOAD"
cp "$CLI" "$PAYLOAD/"
cp "$HERE/guest-run.sh" "$PAYLOAD/"

GUEST_CHECKS=()
for check in "$HERE"/checks/*.sh; do
  selected "$check" && GUEST_CHECKS+=("$check")
done
# The rig's setup only when a guest check is to run.
if [ "${#GUEST_CHECKS[@]}" -gt 0 ] && rig_ready; then
  echo "Stick rig: a copy of ${DREVANTA_RIG:-$REPO/../shared/rig}"
  for check in "${GUEST_CHECKS[@]}"; do
    # shellcheck source=/dev/null
    . "$check"
  done
elif [ "${#GUEST_CHECKS[@]}" -gt 0 ]; then
  echo "SKIP: guest checks skipped: $SKIP_REASON"
  for check in "${GUEST_CHECKS[@]}"; do
    skip "$(basename "$check" .sh)" "$SKIP_REASON"
  done
fi

for check in host-loop-busy host-loop-stall host-udisks host-loop-quick host-quick-signals \
  host-quick-fakes host-multi-drive host-watch; do
  # shellcheck source=/dev/null
  selected "$check" && . "$HERE/$check.sh"
done

echo "System test stage took $(( $(date +%s) - STAGE_START )) s"
summary_and_exit
