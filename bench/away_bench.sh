#!/usr/bin/env bash
# The time away: eight hours played out at a launch, against a plain headless run of the same
# 28,800 seconds on the same build, both from a farm the built-in player made in 90 minutes.
#
#   bench/away_bench.sh [BIN] [RUNS]      BIN default build-rel/cloudacre (a Release build), RUNS 5
#
# Each run copies the farm, then times (alternately, one after the other) the launch that plays
# the eight hours away (--clock eight hours after the time of leaving, --seconds 0) and the plain
# run (--clock at the time of leaving, --seconds 28800, no input). Prints each run's wall and CPU
# seconds, then the medians and their ratio. CPU=N pins both to core N (taskset), as one core of a
# phone or a small machine would run them. The farm is made once and kept in $AWAY_BENCH_FARM
# (default: a folder under the system's temporary folder named after the build), so a second call
# times the same farm.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$(readlink -f "${1:-$root/build-rel/cloudacre}")
runs=${2:-5}
[[ -x $bin ]] || { echo "away_bench: no program at $bin (build one: cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release && cmake --build build-rel)" >&2; exit 2; }
pin=()
[[ -n ${CPU:-} ]] && command -v taskset >/dev/null && pin=(taskset -c "$CPU")
left=1700000000
farm=${AWAY_BENCH_FARM:-${TMPDIR:-/tmp}/cloudacre-away-bench-$(cksum <"$bin" | cut -d' ' -f1)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [[ ! -f $farm/prefs.sqlite3 ]]; then
  echo "making a farm of 90 minutes of the built-in player in $farm"
  rm -rf "$farm"
  "$bin" --headless --seconds 5400 --autopilot --skip-tutorial --seed 1 --clock "$left" --data-dir "$farm" | tail -n 1
fi
# The time of leaving is the time of the last save: what the plain run starts from, and eight hours
# before the launch that comes back.
saved=$(python3 - "$farm/prefs.sqlite3" <<'EOF'
import sqlite3, sys
db = sqlite3.connect(f"file:{sys.argv[1]}?mode=ro", uri=True)
print(db.execute("SELECT svalue FROM prefs WHERE key = 'saveTime'").fetchone()[0])
EOF
)

# Wall and CPU seconds of one command, as "wall cpu".
timed() {
  local TIMEFORMAT='%R %U %S'
  { time "$@" >"$work/out" 2>/dev/null; } 2>&1 | awk '{ printf "%.3f %.3f\n", $1, $2 + $3 }'
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

: >"$work/away" ; : >"$work/plain"
for i in $(seq 1 "$runs"); do
  rm -rf "$work/a" "$work/p"
  cp -r "$farm" "$work/a"
  cp -r "$farm" "$work/p"
  a=$(timed "${pin[@]}" "$bin" --headless --seconds 0 --seed 1 --clock $((saved + 28800)) --data-dir "$work/a")
  played=$(python3 -c "import json,sys; print(json.loads(open(sys.argv[1]).read().splitlines()[-1])['away']['played'])" "$work/out")
  p=$(timed "${pin[@]}" "$bin" --headless --seconds 28800 --seed 1 --clock "$saved" --data-dir "$work/p")
  echo "run $i: away (played $played s) $a   plain $p   (wall cpu seconds)"
  echo "$a" >>"$work/away"
  echo "$p" >>"$work/plain"
done
aw=$(cut -d' ' -f1 "$work/away" | median); ac=$(cut -d' ' -f2 "$work/away" | median)
pw=$(cut -d' ' -f1 "$work/plain" | median); pc=$(cut -d' ' -f2 "$work/plain" | median)
echo "median of $runs: eight hours away ${aw} s wall, ${ac} s CPU; plain 28,800 s headless ${pw} s wall, ${pc} s CPU"
awk -v aw="$aw" -v ac="$ac" -v pw="$pw" -v pc="$pc" \
  'BEGIN { printf "away / plain: %.3f of the wall time, %.3f of the CPU time\n", aw / pw, ac / pc }'
