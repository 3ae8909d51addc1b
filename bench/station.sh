#!/usr/bin/env bash
# Several simulated drives in one run of drevanta-cli against the same drives each run alone:
#   a) a good 64 MiB drive, a 256 MiB counterfeit holding 64 MiB and a 64 MiB drive that is
#      pulled after 10 MiB, Full test: the run's wall time against the slowest drive run alone
#      (target: at most 1.3 times);
#   b) two good drives paced like USB 2.0 sticks beside one whose reads and writes of a few LBNs
#      stall (Ctrl+C ends it once the good ones are done): each good drive's own time against its
#      time alone (target: within 10 %), and how long the program takes to end after Ctrl+C;
#   c) 16 drives of 256 MiB at 20 MiB/s, Full test, in one run: the data moved over the run's wall
#      time against 0.95 x 16 x 20 MiB/s, with the CPU time the run took (2 cores give 200 %).
# A drive's own time is the time stamp of its last log line; wall times include the program's
# start. a) and b) give the median of ROUNDS runs of each command.
#
# Usage: bench/station.sh BUILD_DIR [ROUNDS]    default: 3 rounds
set -euo pipefail

BUILD_DIR="${1:?usage: station.sh BUILD_DIR [ROUNDS]}"
ROUNDS="${2:-3}"
CLI="$(cd "$BUILD_DIR" && pwd)/cli/drevanta-cli"
[ -x "$CLI" ] || { echo "no drevanta-cli in $BUILD_DIR" >&2; exit 2; }
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

# run NAME DRIVE...: one Full test of the drives in one drevanta-cli; its output in $WORK/NAME.out,
# its wall seconds in $WORK/NAME.time and the CPU seconds it took in $WORK/NAME.cpu. The exit
# code tells the worst verdict, which is no failure here; a run of several drives without its
# summary table is. With UNTIL set to short names ("sim1 sim3"), Ctrl+C ends the run once those
# drives have their result, and $WORK/NAME.stop holds the seconds from Ctrl+C to the program's end.
run() {
  local name="$1" drive args=() pid start stopped end short
  shift
  times > "$WORK/$name.times"
  for drive in "$@"; do args+=("/Drive:$drive"); done
  start=$(date +%s%N)
  "$CLI" "${args[@]}" /TestMode:Full /NoWriteWarning > "$WORK/$name.out" 2>&1 &
  pid=$!
  if [ -n "${UNTIL:-}" ]; then
    for short in $UNTIL; do
      while kill -0 "$pid" 2> /dev/null &&
        ! grep -qE "^\\[$short\\] [0-9:.]+ - Result: " "$WORK/$name.out"; do
        sleep 0.2
      done
    done
    stopped=$(date +%s%N)
    kill -INT "$pid" 2> /dev/null || true
  fi
  wait "$pid" || true
  end=$(date +%s%N)
  [ -n "${UNTIL:-}" ] && seconds_between "$stopped" "$end" > "$WORK/$name.stop"
  seconds_between "$start" "$end" > "$WORK/$name.time"
  times >> "$WORK/$name.times"
  # The second line of each `times` is this shell's ended children, user then system.
  sed -n '2p;4p' "$WORK/$name.times" | sed -E 's/([0-9]+)m([0-9.]+)s/\1 \2/g' |
    awk '{ t = $1 * 60 + $2 + $3 * 60 + $4 } NR == 1 { a = t } END { printf "%.2f", t - a }' \
    > "$WORK/$name.cpu"
  if [ $# -gt 1 ] && ! grep -q '^Summary:' "$WORK/$name.out"; then
    echo "drevanta-cli gave no summary for several drives ($name); its output:" >&2
    head -n 20 "$WORK/$name.out" >&2
    exit 1
  fi
}
seconds_between() { awk -v ns=$(($2 - $1)) 'BEGIN { printf "%.2f", ns / 1e9 }'; }
wall() { cat "$WORK/$1.time"; }
cpu() { cat "$WORK/$1.cpu"; }

# drive_seconds NAME [SHORT]: the time stamp of the last log line of drive SHORT ("sim2") in the
# run's output, of the only drive without SHORT, in seconds.
drive_seconds() {
  local prefix=""
  [ -n "${2:-}" ] && prefix="\\[$2\\] "
  sed -nE "s/^${prefix}([0-9]{2}):([0-9]{2}):([0-9]{2}\\.[0-9]{2}) - .*/\\1 \\2 \\3/p" "$WORK/$1.out" |
    tail -n 1 | awk '{ printf "%.2f", $1 * 3600 + $2 * 60 + $3 }'
}
# The verdict headline of drive SHORT (or of the only drive), "none" when it has none.
verdict() {
  local prefix=""
  [ -n "${2:-}" ] && prefix="\\[$2\\] "
  sed -nE "s/^${prefix}[0-9:.]+ - Result: (.*)/\\1/p" "$WORK/$1.out" | tail -n 1 | grep . || echo none
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

echo "drevanta-cli: $CLI; $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"

# ---------------------------------------------------------------------------------------- a)
# These drives move data as fast as memory: each run is CPU work of well under a second, so the
# CPU seconds are shown beside the wall times (the three alone added up, and together).
A_DRIVES=("sim:64m" "sim:256m,real=64m" "sim:64m,vanish=10m")
echo
echo "a) ${A_DRIVES[*]}, Full test, $ROUNDS rounds (seconds)"
printf '   %-6s %7s %7s %7s %8s %9s %6s %10s %10s\n' round alone1 alone2 alone3 slowest together \
  ratio "CPU alone" "CPU toget."
: > "$WORK/a.ratios"
for ((r = 1; r <= ROUNDS; r++)); do
  slowest=0
  alone=()
  cpu_alone=0
  for i in 0 1 2; do
    run "a-alone$i" "${A_DRIVES[$i]}"
    alone+=("$(wall "a-alone$i")")
    slowest=$(awk -v a="$slowest" -v b="${alone[$i]}" 'BEGIN { print (b > a) ? b : a }')
    cpu_alone=$(awk -v a="$cpu_alone" -v b="$(cpu "a-alone$i")" 'BEGIN { print a + b }')
  done
  run a-together "${A_DRIVES[@]}"
  together=$(wall a-together)
  ratio "$together" "$slowest" >> "$WORK/a.ratios"
  echo >> "$WORK/a.ratios"
  printf '   %-6s %7s %7s %7s %8s %9s %6s %10s %10s\n' "$r" "${alone[@]}" "$slowest" "$together" \
    "$(ratio "$together" "$slowest")" "$cpu_alone" "$(cpu a-together)"
done
for i in 0 1 2; do
  printf '   sim%d alone:    %s\n' $((i + 1)) "$(verdict "a-alone$i")"
  printf '   sim%d together: %s\n' $((i + 1)) "$(verdict a-together "sim$((i + 1))")"
done
echo "   median ratio together / slowest alone: $(median < "$WORK/a.ratios") (target: at most 1.30)"

# ---------------------------------------------------------------------------------------- b)
# The stalled LBNs lie in the first megabyte: the stall starts at once and, with its retries,
# would hold the drive for minutes; Ctrl+C ends it once both good drives have their result.
B_GOOD=("sim:128m,speed=20" "sim:96m,speed=15")
B_STALL="sim:64m,speed=20,stall=1000-1007"
echo
echo "b) ${B_GOOD[*]} beside $B_STALL (as sim1, sim3 and sim2), Full test, $ROUNDS rounds"
echo "   (each good drive's own seconds)"
printf '   %-6s %11s %9s %11s %9s\n' round "sim1 alone" together "sim3 alone" together
: > "$WORK/b.sim1"; : > "$WORK/b.sim3"
for ((r = 1; r <= ROUNDS; r++)); do
  run b-alone1 "${B_GOOD[0]}"
  run b-alone3 "${B_GOOD[1]}"
  UNTIL="sim1 sim3" run b-together "${B_GOOD[0]}" "$B_STALL" "${B_GOOD[1]}"
  a1=$(drive_seconds b-alone1); t1=$(drive_seconds b-together sim1)
  a3=$(drive_seconds b-alone3); t3=$(drive_seconds b-together sim3)
  ratio "$t1" "$a1" >> "$WORK/b.sim1"; echo >> "$WORK/b.sim1"
  ratio "$t3" "$a3" >> "$WORK/b.sim3"; echo >> "$WORK/b.sim3"
  printf '   %-6s %11s %9s %11s %9s\n' "$r" "$a1" "$t1" "$a3" "$t3"
done
echo "   good drives together: $(verdict b-together sim1) / $(verdict b-together sim3)"
echo "   stalled drive: $(verdict b-together sim2) after Ctrl+C, which ended the run in" \
  "$(cat "$WORK/b-together.stop") s"
echo "   median ratio together / alone: sim1 $(median < "$WORK/b.sim1")," \
  "sim3 $(median < "$WORK/b.sim3") (target: at most 1.10)"

# ---------------------------------------------------------------------------------------- c)
C_COUNT=16
C_SPEED=20
C_MIB=256
C_DRIVES=()
# A serial of its own makes each name one drive: a name given twice is refused.
for ((i = 1; i <= C_COUNT; i++)); do C_DRIVES+=("sim:${C_MIB}m,speed=$C_SPEED,serial=S$i"); done
echo
echo "c) $C_COUNT x sim:${C_MIB}m,speed=$C_SPEED, Full test, one run"
run c "${C_DRIVES[@]}"
# A Full test writes every byte once and reads it once.
moved=$((C_COUNT * 2 * C_MIB))
for ((i = 1; i <= C_COUNT; i++)); do drive_seconds c "sim$i"; echo; done | sort -g > "$WORK/c.drives"
slowest=$(tail -n 1 "$WORK/c.drives")
echo "   drives' own seconds: fastest $(head -n 1 "$WORK/c.drives"), median $(median < "$WORK/c.drives")," \
  "slowest $slowest"
awk -v m="$moved" -v w="$(wall c)" -v s="$slowest" -v c="$(cpu c)" -v n="$C_COUNT" \
  -v v="$C_SPEED" -v one="$((2 * C_MIB))" 'BEGIN {
    printf "   %d MiB moved; wall %.1f s, slowest drive %.1f s (%.1f s alone at its pace)\n", m, w, s, one / v
    printf "   total: %.1f MiB/s over the wall time, %.1f MiB/s over the slowest drive'"'"'s time;", m / w, m / s
    printf " target %.1f MiB/s\n", 0.95 * n * v
    printf "   CPU: %.1f s, %.0f %% of one core over the wall time\n", c, 100 * c / w }'
{ grep -cE '^\[sim[0-9]+\] [0-9:.]+ - Result: good\.' "$WORK/c.out" || true; } |
  awk -v n="$C_COUNT" '{ printf "   %d of %d drives good\n", $1, n }'
