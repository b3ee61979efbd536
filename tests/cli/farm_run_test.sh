#!/usr/bin/env bash
# End-to-end: the autopilot plays the farm headless; the saved game and the analytics show its
# progress, and two runs with the same seed end with the same saved game.
# Usage: farm_run_test.sh PATH/TO/cloudacre
set -uo pipefail
bin=$1
level=$(dirname "$0")/../../assets/levels/farm.json
source "$(dirname "$0")/checks.sh"

run() {  # dir, extra options...
  local dir=$1; shift
  "$bin" --headless --seconds 120 --skip-tutorial --autopilot --seed 11 --data-dir "$dir" "$@" >"$dir.out" 2>"$dir.err"
}

run "$work/a"; rc=$?
check "the autopilot run exits 0" test $rc -eq 0
"$bin" --print-save --data-dir "$work/a" >"$work/a.json"
check "the saved game shows two beds bought, watered and grown" python3 - "$work/a.json" "$work/a.out" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
run = json.loads(open(sys.argv[2]).read().strip().splitlines()[-1])
assert d["totalBoughtGardens"] >= 2, d["totalBoughtGardens"]
bought = [b for b in d["GardenBedDatas"] if b["IsBought"]]
assert len(bought) >= 2, bought
# bought beds get watered: some are watered (growing) or grown right now, the rest were harvested;
# or the run ends between a round of purchases and the next round of rain (the cloud off hiring,
# every bed dry), and the beds the cloud finished watering show it
assert sum(1 for b in bought if b["Watered"] or b["IsGrowth"]) >= 1 or run["wateredByCloud"] >= len(bought), \
    (bought, run["wateredByCloud"])
assert sum(d["boughtGardens"]) - len(d["boughtGardens"]) == d["totalBoughtGardens"]
assert d["Money"] >= 0
# The saved game and the run's figures tell the same story: every purchase is saved.
assert len(bought) == d["totalBoughtGardens"] == run["bedsBought"], (len(bought), d["totalBoughtGardens"], run["bedsBought"])
assert [b["Index"] for b in d["GardenBedDatas"]] == list(range(len(d["GardenBedDatas"])))
PY
check "analytics show the first two purchases" python3 - "$work/a/analytics.jsonl" <<'PY'
import json, sys
ids = [json.loads(l)["id"] for l in open(sys.argv[1])]
assert "buy_gardenbed_1" in ids and "buy_gardenbed_2" in ids, ids
assert ids.index("buy_gardenbed_1") < ids.index("buy_gardenbed_2")
assert ids[0] == "session_0", ids[0]
PY

run "$work/b"
"$bin" --print-save --data-dir "$work/b" >"$work/b.json"
check "the same seed, level and input give the same saved game" cmp -s "$work/a.json" "$work/b.json"

# A joystick script drives the cloud: left for a second, forward (screen up is world +z) for half a
# second, back and right along a diagonal of length 1 for half a second, then it stops. The cloud
# ends where the level's start and speed put it: at full deflection it covers cloudMoveSpeed a second.
printf '# left, forward, diagonally back, stop\n0 -1 0\n1.0 0 1\n1.5 0.6 -0.8\n2.0 0 0\n' >"$work/path.txt"
"$bin" --headless --seconds 3 --skip-tutorial --input "$work/path.txt" --data-dir "$work/c" >"$work/c.out" 2>&1
check "an input script runs" test $? -eq 0
check "the input script moves the cloud where it says" python3 - "$work/c.out" "$level" <<'PY'
import json, sys
run = json.loads(open(sys.argv[1]).read().strip().splitlines()[-1])
level = json.load(open(sys.argv[2]))
x0, y0, z0 = level["cloud"]["position"]
v = level["config"]["cloudMoveSpeed"]
want = (x0 - v * (1.0 - 0.6 * 0.5), y0, z0 + v * (0.5 - 0.8 * 0.5))
assert all(abs(a - b) < 0.05 for a, b in zip(run["cloud"], want)), (run["cloud"], want)
PY
printf '0 1 0\n0.5 2 0\n' >"$work/bad.txt"
"$bin" --headless --seconds 2 --input "$work/bad.txt" --data-dir "$work/d" >/dev/null 2>"$work/bad.err"; rc=$?
check "a bad input script exits 2 naming the line" test $rc -eq 2 -a -n "$(grep 'bad.txt:2' "$work/bad.err")"
printf '{"config": 1}' >"$work/level.json"
"$bin" --headless --seconds 1 --level "$work/level.json" --data-dir "$work/e" >/dev/null 2>"$work/level.err"; rc=$?
check "a malformed level exits 2 naming the file and the value" test $rc -eq 2 -a -n "$(grep 'level.json: config: expected an object' "$work/level.err")"
check "nothing is written for a run that cannot start" test ! -e "$work/e"

finish
