#!/usr/bin/env bash
# Runs clang-tidy with the committed .clang-tidy over every project source file of the build's
# compile database; fails on any finding. Usage: check-tidy.sh [BUILD_DIR] (default build,
# configured).
# A file that passed is remembered in ~/.cache/drevanta/tidy (or $DREVANTA_CACHE/tidy) under a
# hash of its preprocessed text (every header it includes), its compile command, the checks and
# the clang-tidy version; it is checked again only when one of them changes. The hashes of the
# files that passed are also kept in scripts/tidy-passed.txt, rewritten after a run with no
# findings: committed with the change, they spare a fresh machine (CI's first run) from checking
# the files that did not change.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
[ -f "$build/compile_commands.json" ] || { echo "Tidy: no $build/compile_commands.json; build first" >&2; exit 1; }
cache=${DREVANTA_CACHE:-$HOME/.cache/drevanta}/tidy
mkdir -p "$cache"
python3 - "$build" "$cache" "$(nproc)" scripts/tidy-passed.txt <<'EOF'
import concurrent.futures, hashlib, json, os, re, shlex, subprocess, sys

build, cache, jobs, passed_list = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
passed = set(open(passed_list).read().split()) if os.path.exists(passed_list) else set()
top = os.getcwd()
project = re.compile(re.escape(top) + r"/(platform|lmlib|device|engine|startup|ui|cli|app|tests|bench)/")
salt = hashlib.sha256()
salt.update(subprocess.run(["clang-tidy", "--version"], capture_output=True, text=True).stdout.encode())
salt.update(open(".clang-tidy", "rb").read())


def key(entry):
    """The file's hash: its preprocessed text without line markers, with the checkout's path
    taken out, so that a clone elsewhere finds the same key."""
    args = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    if "-o" in args:
        i = args.index("-o")
        args = args[:i] + args[i + 2:]
    pre = subprocess.run(args + ["-E", "-P", "-o", "-"], cwd=entry["directory"],
                         capture_output=True)
    if pre.returncode != 0:
        return None
    h = salt.copy()
    h.update(" ".join(args).replace(top, "").encode())
    h.update(pre.stdout.replace(top.encode(), b""))
    return h.hexdigest()


def check(entry):
    k = key(entry)
    if k and (k in passed or os.path.exists(os.path.join(cache, k))):
        return entry["file"], "", True, k
    run = subprocess.run(["clang-tidy", "-p", build, "--quiet", entry["file"]],
                         capture_output=True, text=True)
    out = re.sub(r"\x1b\[[0-9;]*m", "", run.stdout + run.stderr)
    findings = "\n".join(l for l in out.splitlines() if "error:" in l or "warning:" in l)
    if run.returncode == 0 and not findings and k:
        open(os.path.join(cache, k), "w").close()
    return entry["file"], findings or (out if run.returncode != 0 else ""), False, k


entries = [e for e in json.load(open(os.path.join(build, "compile_commands.json")))
           if project.match(e["file"])]
with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
    results = list(pool.map(check, entries))
bad = sorted({l for _, f, _, _ in results if f for l in f.splitlines()})
known = sum(1 for _, _, cached, _ in results if cached)
print(f"Tidy: {len(entries)} files, {known} unchanged since they last passed.")
if bad:
    print("\n".join(bad), file=sys.stderr)
    print("Tidy: findings above (checks in .clang-tidy).", file=sys.stderr)
    sys.exit(1)
now = sorted({k for _, _, _, k in results if k})
if set(now) != passed:
    with open(passed_list + ".new", "w") as f:
        f.write("".join(k + "\n" for k in now))
    os.replace(passed_list + ".new", passed_list)
    print(f"Tidy: {passed_list} lists the files as they passed now; commit it with them.")
print("Tidy: no findings.")
EOF
