#!/usr/bin/env bash
# System tests: drevanta-cli against a real Linux kernel talking to an emulated USB stick, plus
# host-side checks with loop devices. Usage: tests/system/run.sh BUILD_DIR
#
# The guest checks need the stick rig beside the repository (../shared/rig, or $DREVANTA_RIG)
# and root; without them they are skipped and counted as such. Each check prints PASS, FAIL or
# SKIP; the last line is "N passed, N failed" (", N skipped" when something was skipped).
# Exit code: 1 when a check failed, else 0.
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

if rig_ready; then
  echo "Stick rig: a copy of ${DREVANTA_RIG:-$REPO/../shared/rig}"
  for check in "$HERE"/checks/*.sh; do
    # shellcheck source=/dev/null
    . "$check"
  done
else
  echo "SKIP: guest checks skipped: $SKIP_REASON"
  for check in "$HERE"/checks/*.sh; do
    skip "$(basename "$check" .sh)" "$SKIP_REASON"
  done
fi

# shellcheck source=tests/system/host-loop-busy.sh
. "$HERE/host-loop-busy.sh"
# shellcheck source=tests/system/host-loop-stall.sh
. "$HERE/host-loop-stall.sh"
# shellcheck source=tests/system/host-loop-quick.sh
. "$HERE/host-loop-quick.sh"

echo "System test stage took $(( $(date +%s) - STAGE_START )) s"
summary_and_exit
