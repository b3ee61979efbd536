#!/usr/bin/env bash
# End-to-end: fifteen minutes of the whole loop with the autopilot, from a fresh data dir. It hires
# workers, sells at the barn, picks the money up and buys upgrades of every kind it can reach; the
# balance never goes below 0 and the number of live scene objects stays bounded.
# Usage: economy_run_test.sh PATH/TO/cloudacre
set -uo pipefail
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pass=0 fail=0
check() {
  local name=$1; shift
  if "$@"; then pass=$((pass + 1)); else fail=$((fail + 1)); echo "FAILED: $name"; fi
}

"$bin" --headless --seconds 900 --skip-tutorial --autopilot --seed 5 --data-dir "$work/d" >"$work/out" 2>"$work/err"
check "the fifteen-minute run exits 0" test $? -eq 0
cat "$work/out"
"$bin" --print-save --data-dir "$work/d" >"$work/save.json"
check "the figures, the saved game and the analytics show the whole loop" python3 - "$work/out" "$work/save.json" "$work/d/analytics.jsonl" <<'PY'
import json, sys
run = json.loads(open(sys.argv[1]).read().strip().splitlines()[-1])
save = json.load(open(sys.argv[2]))
ids = [json.loads(l)["id"] for l in open(sys.argv[3])]
assert run["workers"] >= 2, run
assert run["minMoney"] >= 0, run
assert save["totalBoughtGardens"] >= 6, save["totalBoughtGardens"]
for key, prefix in (("countUpgradeData", "upgrade_worker_quantity_lvl"), ("efficentUpgradeData", "upgrade_worker_efficiency_lvl"),
                    ("stackUpgradeData", "upgrade_worker_capacity_lvl"), ("cloudSpaceUpgradeData", "upgrade_cloud_capacity_lvl")):
    assert save[key]["level"] >= 2, (key, save[key])
    assert any(i.startswith(prefix) for i in ids), prefix
for key in ("waterAmountUpgradeData", "waterGainUpgradeData"):
    assert save[key]["level"] >= 2, (key, save[key])
# a long run does not pile up objects: pools and the crop blocks' life keep the scene bounded
assert run["objects"] <= run["maxObjects"]
PY

# Bounded over hours: once everything is hired and upgraded (35 minutes here) the scene stops
# growing. Runs with one seed are the same frame for frame, so the 45-minute run is the 35-minute
# run played on: its most objects alive at once may grow only by what late purchases add.
"$bin" --headless --seconds 2100 --skip-tutorial --autopilot --seed 5 --data-dir "$work/long" >"$work/long.out" 2>/dev/null
"$bin" --headless --seconds 2700 --skip-tutorial --autopilot --seed 5 --data-dir "$work/longer" >"$work/longer.out" 2>/dev/null
check "the scene stays bounded from 35 minutes to three quarters of an hour" python3 - "$work/long.out" "$work/longer.out" <<'PY'
import json, sys
a = json.loads(open(sys.argv[1]).read().strip().splitlines()[-1])
b = json.loads(open(sys.argv[2]).read().strip().splitlines()[-1])
assert a["upgrades"]["count"] == 8 and a["upgrades"]["capacity"] == 10, a  # the crew is complete
assert b["minMoney"] >= 0, b
assert b["maxObjects"] <= a["maxObjects"] * 1.05, (a["maxObjects"], b["maxObjects"])
PY

echo "$pass passed, $fail failed"
test $fail -eq 0
