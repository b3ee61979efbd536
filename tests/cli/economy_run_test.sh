#!/usr/bin/env bash
# End-to-end: twenty minutes of the whole loop with the autopilot, from a fresh data dir. It hires
# workers, sells at the barn, picks the money up and buys upgrades of every kind it can reach; the
# balance never goes below 0 and the live scene objects stay within what the level can hold.
# Usage: economy_run_test.sh PATH/TO/cloudacre
set -uo pipefail
bin=$1
level=$(dirname "$0")/../../assets/levels/farm.json
source "$(dirname "$0")/checks.sh"

# The live objects by name at the end of the run go to stderr.
CLOUDACRE_DUMP_OBJECTS=1 "$bin" --headless --seconds 1200 --skip-tutorial --autopilot --seed 5 --data-dir "$work/d" >"$work/out" 2>"$work/err"
check "the twenty-minute run exits 0" test $? -eq 0
cat "$work/out"
"$bin" --print-save --data-dir "$work/d" >"$work/save.json"
check "the figures, the saved game and the analytics show the whole loop" python3 - "$work/out" "$work/save.json" "$work/d/analytics.jsonl" "$level" "$work/err" <<'PY'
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
# A long run does not pile up objects: beyond the scene the level builds (startObjects: the fields,
# the first worker if the level has one, the pools of coins, labels and money blocks) only what the
# level lets the farm hold at once may be alive, at the end and at the busiest moment.
level = json.load(open(sys.argv[4]))
alive = {}
for line in open(sys.argv[5]):
    count, _, name = line.rstrip("\n").partition(" ")
    if count.isdigit():
        name = name.removesuffix(" (hidden)")
        alive[name] = alive.get(name, 0) + int(count)
barn = level["barn"]
stack = barn["columns"] * barn["rows"] * (barn["maxHeight"] + 1)  # money blocks on a full stack
assert 20 <= alive.get("MoneyBlock", 0) <= stack, ("money blocks", alive.get("MoneyBlock"), stack)
workers = run["workers"]
assert workers <= level["workers"]["count"]["maxLevel"] + 1, workers
# Objects per model, with room to spare: a worker is 17, the largest plant 7, a crop block 3, a
# money note 3.
WORKER, PLANT, CROP_BLOCK, NOTE = 20, 8, 3, 3
bound = (run["startObjects"]
         + (workers - (1 if level["workers"].get("firstWorker", True) else 0)) * WORKER  # hired workers
         + run["bedsBought"] * 4 * PLANT                                   # four plants on every bed bought
         + workers * (4 * (run["upgrades"]["capacity"] + 1) + 4) * CROP_BLOCK  # full backpacks, a harvest each
         + (alive["MoneyBlock"] - 20) * (1 + barn["pieces"] * NOTE)        # money blocks beyond the barn's pool
         + run["startObjects"] // 20)                                      # effect pools topping up
assert run["objects"] <= bound and run["maxObjects"] <= bound, (run["objects"], run["maxObjects"], bound)
PY

# Bounded over hours: once everything is hired and upgraded (about 100 minutes here) the scene
# stops growing. Runs with one seed are the same frame for frame, so the 130-minute run is the
# 110-minute run played on: its most objects alive at once may grow only by what late purchases add.
"$bin" --headless --seconds 6600 --skip-tutorial --autopilot --seed 5 --data-dir "$work/long" >"$work/long.out" 2>/dev/null
"$bin" --headless --seconds 7800 --skip-tutorial --autopilot --seed 5 --data-dir "$work/longer" >"$work/longer.out" 2>/dev/null
check "the scene stays bounded from 110 minutes to 130" python3 - "$work/long.out" "$work/longer.out" "$level" <<'PY'
import json, sys
a = json.loads(open(sys.argv[1]).read().strip().splitlines()[-1])
b = json.loads(open(sys.argv[2]).read().strip().splitlines()[-1])
level = json.load(open(sys.argv[3]))
crew = level["workers"]
assert a["upgrades"]["count"] == crew["count"]["maxLevel"] and a["upgrades"]["capacity"] == crew["capacity"]["maxLevel"], a  # the crew is complete
assert b["minMoney"] >= 0, b
assert b["maxObjects"] <= a["maxObjects"] * 1.05, (a["maxObjects"], b["maxObjects"])
PY

# Water workers in the first half hour (the run played on for five more minutes): one bought and
# levelled up, each with its analytics id, and watering beds.
"$bin" --headless --seconds 2100 --skip-tutorial --autopilot --seed 5 --data-dir "$work/half" >"$work/half.out" 2>/dev/null
check "in half an hour a water worker is bought, levelled up and waters beds" python3 - "$work/half/analytics.jsonl" "$work/half.out" <<'PY'
import json, sys
events = [json.loads(l) for l in open(sys.argv[1])]
run = json.loads(open(sys.argv[2]).read().strip().splitlines()[-1])
first = {e["id"]: e["t"] for e in reversed(events)}
assert first.get("buy_waterworker_1", 1e9) <= 1800, first.get("buy_waterworker_1")
assert first.get("upgrade_waterworker_lvl2", 1e9) <= 1800, first.get("upgrade_waterworker_lvl2")
assert first["buy_waterworker_1"] < first["upgrade_waterworker_lvl2"]
assert run["waterWorkers"] >= 2 and run["waterWorkerLevels"][0] >= 1, run
assert run["wateredByWaterWorkers"] >= 100, run
PY

finish
