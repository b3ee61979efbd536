#!/usr/bin/env bash
# End-to-end: the analytics of a whole game. A new player (the autopilot, from the first-run
# tutorial on) plays 45 minutes; every id in analytics.jsonl is one of the game's own, written as
# its fixed text directly followed by a plain decimal number, and the ids agree with the saved game:
# each bed, field, water worker and level is told once, in order, up to what the record holds; the
# tutorial's hire tells nothing, and the flask's two upgrades never send an event.
# (A relaunch in the middle of the tutorial is checked in tutorial_run_test.sh.)
# Usage: analytics_run_test.sh PATH/TO/cloudacre
set -uo pipefail
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$bin" --headless --seconds 2700 --autopilot --seed 2 --data-dir "$work/d" >"$work/run.out" 2>"$work/run.err"
rc=$?
[ $rc -eq 0 ] || { echo "FAILED: the run exits $rc"; cat "$work/run.err"; exit 1; }
"$bin" --print-save --data-dir "$work/d" >"$work/save.json" || { echo "FAILED: no saved game"; exit 1; }

python3 - "$work/d/analytics.jsonl" "$work/save.json" <<'PY'
import json, re, sys
events = [json.loads(l) for l in open(sys.argv[1])]
save = json.load(open(sys.argv[2]))
ids = [e["id"] for e in events]
failures = []
def check(ok, what):
    if not ok:
        failures.append(what)

FIXED = ["first_game_launch", "tutorial_started", "tutorial_step1_buying_garden", "tutorial_step2_getting_water",
         "tutorial_step3_watering_garden", "tutorial_step4_buying_worker", "tutorial_step5_worker_selling",
         "tutorial_step6_pick_money", "tutorial_completed"]
NUMBERED = ["session_", "buy_gardenbed_", "unlock_culturefield_", "buy_waterworker_", "upgrade_waterworker_lvl",
            "upgrade_cloud_capacity_lvl", "upgrade_worker_quantity_lvl", "upgrade_worker_efficiency_lvl",
            "upgrade_worker_capacity_lvl"]
# A number is written plainly: no sign, no separator, no leading zero, no decimal point.
plain = re.compile(r"(0|[1-9][0-9]*)")
numbers = {p: [] for p in NUMBERED}
for e in events:
    i = e["id"]
    if i in FIXED:
        check(e["kind"] == "design", f"{i} is a design event")
        continue
    prefix = next((p for p in NUMBERED if i.startswith(p) and plain.fullmatch(i[len(p):])), None)
    check(prefix is not None, f"{i!r} is one of the game's ids with a plain decimal number")
    if prefix is None:
        continue
    check(e["kind"] == ("progression" if prefix == "session_" else "design"), f"{i} is sent as the right kind")
    if prefix == "session_":
        check(e.get("status") == "start", f"{i} is a progression start")
    numbers[prefix].append(int(i[len(prefix):]))

check(ids.count("first_game_launch") == 1 and ids[0] == "first_game_launch", "first_game_launch once, first")
check(numbers["session_"] == [0], f"one launch, session_0 ({numbers['session_']})")
check([i for i in ids if i in FIXED] == FIXED, "the tutorial's ids once each, in order")

def counted(prefix, total, what):
    told = numbers[prefix]
    check(told == list(range(1, total + 1)), f"{prefix}: 1 .. {total} in order ({what}), told {told}")
counted("buy_gardenbed_", save["totalBoughtGardens"], "totalBoughtGardens")
counted("unlock_culturefield_", save["cultureFieldsCount"], "cultureFieldsCount")
counted("buy_waterworker_", save["waterWorkersCount"], "waterWorkersCount")

# Levels: each level reached after the start is told once, in order, up to the saved level. The
# tutorial's hire (the worker count from 0 to 1) tells nothing; the worker upgrades count only
# once the tutorial is done.
def levels(prefix, key, first):
    told = numbers[prefix]
    level = save[key]["level"]
    check(told == list(range(first, level + 1)), f"{prefix}: {first} .. {level} in order ({key}), told {told}")
levels("upgrade_cloud_capacity_lvl", "cloudSpaceUpgradeData", 2)
levels("upgrade_worker_quantity_lvl", "countUpgradeData", 2)
levels("upgrade_worker_efficiency_lvl", "efficentUpgradeData", 2)
levels("upgrade_worker_capacity_lvl", "stackUpgradeData", 2)
check(save["countUpgradeData"]["level"] >= 2, "the crew grew past the tutorial's hire")
done = ids.index("tutorial_completed")
check(not [i for i in ids[:done] if i.startswith("upgrade_worker_")], "no worker upgrade event during the tutorial")
# A water worker's level n is told as n + 1, once per zone that reached it.
zones = save["waterWorkerZoneData"]
expected = sorted(n + 1 for z in zones if z["bought"] == 1 for n in range(1, z["workerLevel"] + 1))
check(sorted(numbers["upgrade_waterworker_lvl"]) == expected,
      f"upgrade_waterworker_lvl per zone 2 .. level + 1: {expected}, told {sorted(numbers['upgrade_waterworker_lvl'])}")
# The flask's size and refill upgrades were bought and sent nothing (every id is accounted for above).
check(save["waterAmountUpgradeData"]["level"] > 1 and save["waterGainUpgradeData"]["level"] > 1,
      "the flask's upgrades were bought")
# Two-digit numbers are written whole: the game gets that far.
check(any(n >= 10 for p in NUMBERED for n in numbers[p]), "some id carries a number of two digits or more")

print(f"{len(ids)} ids; beds {len(numbers['buy_gardenbed_'])}, fields {len(numbers['unlock_culturefield_'])}, "
      f"water workers {len(numbers['buy_waterworker_'])}, cloud levels {numbers['upgrade_cloud_capacity_lvl']}")
for f in failures:
    print("FAILED: " + f)
sys.exit(1 if failures else 0)
PY
