#!/usr/bin/env bash
# End-to-end: half an hour of the autopilot on the shipped farm, the game closed and started again
# every 20 seconds of game time on the same data dir, keeps buying beds and upgrades, about as
# well as one unbroken half hour does. A relaunch loses only what is not saved (where the cloud and
# the workers were, rings half filled), never the farm's progress: no launch ends with fewer beds or
# lower levels than the one before, the store never holds a damaged record, every launch counts as
# the next session, and the analytics file tells the same story as the saved game.
# Usage: relaunch_run_test.sh PATH/TO/cloudacre
set -uo pipefail
bin=$1
source "$(dirname "$0")/checks.sh"
start=$(date +%s.%N)

# One unbroken half hour, for comparison.
"$bin" --headless --seconds 1800 --skip-tutorial --autopilot --seed 4 --data-dir "$work/once" >"$work/once.out" 2>/dev/null
check "the unbroken run exits 0" test $? -eq 0

# Ninety launches of 20 seconds each. After every launch the saved record is kept for the checks.
codes=0
for i in $(seq 1 90); do
  "$bin" --headless --seconds 20 --skip-tutorial --autopilot --seed "$i" --data-dir "$work/again" \
    >>"$work/again.out" 2>/dev/null || codes=$((codes + 1))
  "$bin" --print-save --data-dir "$work/again" >"$work/save.$i.json" 2>/dev/null || codes=$((codes + 1))
done
check "every launch and every print-save exits 0" test $codes -eq 0

check "the relaunched half hour keeps buying beds and upgrades" python3 - "$work" <<'PY'
import json, sys
work = sys.argv[1]
once = json.loads(open(f"{work}/once.out").read().strip().splitlines()[-1])
runs = [json.loads(l) for l in open(f"{work}/again.out").read().strip().splitlines()]
saves = [json.load(open(f"{work}/save.{i}.json")) for i in range(1, 91)]
assert len(runs) == 90, len(runs)
assert all(r["minMoney"] >= 0 for r in runs), [r["minMoney"] for r in runs]

def upgrades(d):
    return sum(d[k]["level"] for k in ("countUpgradeData", "efficentUpgradeData", "stackUpgradeData",
                                        "cloudSpaceUpgradeData", "waterAmountUpgradeData", "waterGainUpgradeData"))
def maxed(d):
    return all(d[k]["level"] >= d[k]["maxLevel"] for k in ("countUpgradeData", "efficentUpgradeData", "stackUpgradeData",
                                                         "cloudSpaceUpgradeData", "waterAmountUpgradeData", "waterGainUpgradeData"))
beds_total = len(saves[-1]["GardenBedDatas"])
for i, d in enumerate(saves):
    # No bed ever holds more than its price, and the field counts agree with the beds.
    for b in d["GardenBedDatas"]:
        assert b["IsBought"] or b["CurrentSpendMoney"] <= b["Cost"], (i, b)
    assert sum(1 for b in d["GardenBedDatas"] if b["IsBought"]) == d["totalBoughtGardens"], i
    assert d["Money"] >= 0 and d.get("UncollectedMoney", 0) >= 0, (i, d["Money"])
# Progress in every five minutes (fifteen launches) until the farm is complete: more beds or more
# upgrade levels than five minutes before.
for i in range(15, 90, 15):
    a, b = saves[i - 15], saves[i]
    done = b["totalBoughtGardens"] == beds_total and maxed(b)
    assert done or b["totalBoughtGardens"] + upgrades(b) > a["totalBoughtGardens"] + upgrades(a), \
        (i, a["totalBoughtGardens"], upgrades(a), b["totalBoughtGardens"], upgrades(b))
last = saves[-1]
once_levels = sum(once["upgrades"].values())
print(f"unbroken: {once['bedsBought']} beds, upgrade levels {once_levels}, workers {once['workers']}; "
      f"relaunched 90 times: {last['totalBoughtGardens']} beds, upgrade levels {upgrades(last)}, "
      f"workers {last['countUpgradeData']['level']}")
# A fair bound: a relaunch keeps every bit of progress but not the moment's state, and each of the
# ninety launches costs play time: the cloud starts empty and flies to the flask first, the
# workers start at their zone again, a ring half filled starts over. Measured, that is a quarter
# to a third of each 20 seconds (with a full cloud at each launch the relaunched run gets 86 % of
# the unbroken upgrade levels, with an empty one 79 %). So the relaunched half hour must reach
# seven tenths of the unbroken run's beds and upgrade levels; a farm that stalls after a relaunch
# stays near its first two beds.
assert last["totalBoughtGardens"] >= 0.7 * once["bedsBought"], (last["totalBoughtGardens"], once["bedsBought"])
assert upgrades(last) >= 0.7 * once_levels, (upgrades(last), once_levels)
PY

check "every launch keeps what the one before had, and the analytics agree with the save" python3 - "$work" <<'PY'
import json, re, sqlite3, sys
work = sys.argv[1]
saves = [json.load(open(f"{work}/save.{i}.json")) for i in range(1, 91)]
events = [json.loads(l)["id"] for l in open(f"{work}/again/analytics.jsonl")]
upgrades = {"upgrade_worker_quantity_lvl": "countUpgradeData", "upgrade_worker_efficiency_lvl": "efficentUpgradeData",
            "upgrade_worker_capacity_lvl": "stackUpgradeData", "upgrade_cloud_capacity_lvl": "cloudSpaceUpgradeData"}
levels = ("countUpgradeData", "efficentUpgradeData", "stackUpgradeData", "cloudSpaceUpgradeData",
          "waterAmountUpgradeData", "waterGainUpgradeData")
# Each launch is the next session, and the record knows how many there were.
sessions = [e for e in events if e.startswith("session_")]
assert sessions == [f"session_{i}" for i in range(90)], sessions[:5] + ["..."] + sessions[-3:]
assert saves[-1]["SessionCounter"] == 90, saves[-1]["SessionCounter"]
# Nothing a launch had is missing after the next: beds, each bed's purchase, every upgrade level.
for i in range(1, 90):
    a, b = saves[i - 1], saves[i]
    assert b["totalBoughtGardens"] >= a["totalBoughtGardens"], (i, a["totalBoughtGardens"], b["totalBoughtGardens"])
    for k in levels:
        assert b[k]["level"] >= a[k]["level"], (i, k, a[k]["level"], b[k]["level"])
    for x, y in zip(a["GardenBedDatas"], b["GardenBedDatas"]):
        assert y["IsBought"] or not x["IsBought"], (i, x["Index"])
# No launch found its record damaged (a damaged one is kept aside under a key of its own).
store = sqlite3.connect(f"file:{work}/again/prefs.sqlite3?mode=ro", uri=True)
keys = [k for (k,) in store.execute("select key from prefs")]
assert not [k for k in keys if "damaged" in k], keys
# The beds bought are told one by one, 1, 2, 3 ..., up to the saved total.
beds = [int(e[len("buy_gardenbed_"):]) for e in events if e.startswith("buy_gardenbed_")]
assert beds == list(range(1, saves[-1]["totalBoughtGardens"] + 1)), (beds[:5], beds[-3:], saves[-1]["totalBoughtGardens"])
# Each upgrade's last level told is the level saved (and one that was never bought is still at its start).
for prefix, key in upgrades.items():
    told = [int(e[len(prefix):]) for e in events if re.fullmatch(re.escape(prefix) + r"\d+", e)]
    assert told == sorted(told) and len(set(told)) == len(told), (prefix, told)
    expected = told[-1] if told else saves[0][key]["level"]
    assert saves[-1][key]["level"] == expected, (key, saves[-1][key]["level"], told[-3:])
print(f"sessions 0..89, {len(beds)} beds told one by one, upgrade levels told as saved")
PY

echo "wall time: $(python3 -c "import sys; print(f'{float(sys.argv[2]) - float(sys.argv[1]):.1f}')" "$start" "$(date +%s.%N)") s"
finish
