#!/usr/bin/env bash
# End-to-end: the autopilot plays the farm headless; the saved game and the analytics show its
# progress, and two runs with the same seed end with the same saved game.
# Usage: farm_run_test.sh PATH/TO/cloudacre
set -uo pipefail
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pass=0 fail=0
check() {
  local name=$1; shift
  if "$@"; then pass=$((pass + 1)); else fail=$((fail + 1)); echo "FAILED: $name"; fi
}

run() {  # dir, extra options...
  local dir=$1; shift
  "$bin" --headless --seconds 120 --skip-tutorial --autopilot --seed 11 --data-dir "$dir" "$@" >"$dir.out" 2>"$dir.err"
}

run "$work/a"; rc=$?
check "the autopilot run exits 0" test $rc -eq 0
"$bin" --print-save --data-dir "$work/a" >"$work/a.json"
check "the saved game shows two beds bought, watered and grown" python3 - "$work/a.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
assert d["totalBoughtGardens"] >= 2, d["totalBoughtGardens"]
bought = [b for b in d["GardenBedDatas"] if b["IsBought"]]
assert len(bought) >= 2, bought
# bought beds get watered: some are watered (growing) or grown right now, the rest were harvested
assert sum(1 for b in bought if b["Watered"] or b["IsGrowth"]) >= 1, bought
assert sum(d["boughtGardens"]) - len(d["boughtGardens"]) == d["totalBoughtGardens"]
assert d["Money"] >= 0
for key in ("GardenBedDatas", "boughtGardens", "totalBoughtGardens", "Money"):
    assert key in d, key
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

# A joystick script drives the cloud: fly right for a second, then stop.
printf '# fly right, then stop\n0 1 0\n1.0 0 0\n' >"$work/path.txt"
"$bin" --headless --seconds 2 --skip-tutorial --input "$work/path.txt" --data-dir "$work/c" >/dev/null 2>&1
check "an input script runs" test $? -eq 0
printf '0 1 0\n0.5 2 0\n' >"$work/bad.txt"
"$bin" --headless --seconds 2 --input "$work/bad.txt" --data-dir "$work/d" >/dev/null 2>"$work/bad.err"; rc=$?
check "a bad input script exits 2 naming the line" test $rc -eq 2 -a -n "$(grep 'bad.txt:2' "$work/bad.err")"
printf '{"config": 1}' >"$work/level.json"
"$bin" --headless --seconds 1 --level "$work/level.json" --data-dir "$work/e" >/dev/null 2>"$work/level.err"; rc=$?
check "a malformed level exits 2 naming the file and the value" test $rc -eq 2 -a -n "$(grep 'level.json: config: expected an object' "$work/level.err")"
check "nothing is written for a run that cannot start" test ! -e "$work/e"

echo "$pass passed, $fail failed"
test $fail -eq 0
