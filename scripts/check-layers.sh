#!/usr/bin/env bash
# Fails when a source file includes a header of a layer above its own. The layers, lowest first:
#   platform < lmlib < device < engine < startup < ui, cli < app
# ui and cli are peers and never include each other. Two rules keep the seams inside a layer:
# ui/logic (the window's logic without a toolkit) includes no wxWidgets header and nothing of ui/
# outside ui/logic, and only a backend's own folder includes its headers (platform/posix/...).
# Tests, benchmarks and fuzz programs may include any layer. Usage: check-layers.sh [ROOT]
set -euo pipefail
root=${1:-$(dirname "$0")/..}
cd "$root"
mapfile -t files < <(find platform lmlib device engine startup ui cli app -type f \
  \( -name '*.cpp' -o -name '*.h' \) 2>/dev/null | sort)
[ "${#files[@]}" -gt 0 ] || { echo "Include direction: no sources under $root" >&2; exit 1; }

awk '
BEGIN {
  split("platform lmlib device engine startup ui cli app", names, " ")
  split("0 1 2 3 4 5 5 6", ranks, " ")
  for (i in names) rank[names[i]] = ranks[i]
}
function fail(message) {
  printf "%s:%d: %s\n", FILENAME, FNR, message > "/dev/stderr"
  failed = 1
}
/^[ \t]*#[ \t]*include[ \t]*"/ {
  header = $0
  sub(/^[^"]*"/, "", header)
  sub(/".*$/, "", header)
  split(FILENAME, own, "/")
  split(header, theirs, "/")
  if ((theirs[1] in rank) && (rank[theirs[1]] > rank[own[1]] ||
      (rank[theirs[1]] == rank[own[1]] && theirs[1] != own[1])))
    fail("the " own[1] " layer includes \"" header "\" of the " theirs[1] " layer, which is not below it")
  if (header ~ /^platform\/(posix|win32)\//) {
    backend = header
    sub(/\/[^\/]*$/, "/", backend)
    if (index(FILENAME, backend) != 1)
      fail("\"" header "\" belongs to its backend; include the neutral platform header")
  }
  if (FILENAME ~ /^ui\/logic\// && header ~ /^ui\// && header !~ /^ui\/logic\//)
    fail("ui/logic includes \"" header "\", which needs the window toolkit")
}
/^[ \t]*#[ \t]*include[ \t]*<wx\// {
  if (FILENAME ~ /^ui\/logic\//) fail("ui/logic includes a wxWidgets header")
}
END {
  if (failed) {
    print "Include direction: violations found (layers: platform < lmlib < device < engine < startup < ui, cli < app)." > "/dev/stderr"
    exit 1
  }
  print "Include direction: every include points down."
}' "${files[@]}"
