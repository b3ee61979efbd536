#!/usr/bin/env bash
# End-to-end: the pacing of the shipped farm as the autopilot plays it, seeds 1 to 3. In an hour
# and a half of game time there is always something within reach: never more than 150 seconds
# between two purchases, the first ones within seconds, and the farm is not complete yet (some bed,
# upgrade level or water worker level is still to buy). Played on for two hours, everything is
# bought: every bed, every upgrade to its last level, every water worker of the chain to its last
# level, and not before the 90th minute. A new player's game (the tutorial first) paces the same.
# The purchases come from the autopilot's trace (CLOUDACRE_TRACE_AUTOPILOT), which the analytics
# and the saved game must confirm. About 17 s of wall time (a minute under the sanitizers).
# Usage: pacing_run_test.sh PATH/TO/cloudacre
set -uo pipefail
bin=$1
level=$(dirname "$0")/../../assets/levels/farm.json
source "$(dirname "$0")/checks.sh"

# run NAME SECONDS SEED [extra options]: a fresh farm played by the autopilot with its trace on.
run() {
  local name=$1 seconds=$2 seed=$3; shift 3
  CLOUDACRE_TRACE_AUTOPILOT=1 "$bin" --headless --autopilot --seconds "$seconds" --seed "$seed" \
    --data-dir "$work/$name" "$@" >"$work/$name.out" 2>"$work/$name.trace"
  check "the $name run exits 0" test $? -eq 0
  "$bin" --print-save --data-dir "$work/$name" >"$work/$name.save.json"
  check "the $name run leaves a saved game" test $? -eq 0
}

for seed in 1 2 3; do
  run "seed$seed.90min" 5400 "$seed" --skip-tutorial
  run "seed$seed.2h" 7200 "$seed" --skip-tutorial
done
run "tutorial.2h" 7200 1

check "the pacing of the shipped farm" python3 - "$work" "$level" <<'PY'
import json, re, sys
work, level_path = sys.argv[1], sys.argv[2]
level = json.load(open(level_path))
beds = sum(f["grid"]["rows"] * f["grid"]["columns"] for f in level["fields"])
upgrades = {"workers": ("countUpgradeData", level["workers"]["count"]),
            "efficiency": ("efficentUpgradeData", level["workers"]["efficiency"]),
            "capacity": ("stackUpgradeData", level["workers"]["capacity"]),
            "cloud": ("cloudSpaceUpgradeData", level["flaskUpgrades"]["cloud"]),
            "flask": ("waterAmountUpgradeData", level["flaskUpgrades"]["amount"]),
            "refill": ("waterGainUpgradeData", level["flaskUpgrades"]["gain"])}
zones = sorted(level["waterWorkers"]["zones"], key=lambda z: z["index"])
LONGEST_WAIT, FARM_DONE_AFTER = 150.0, 5400.0

def purchases(name):
    """The trace's purchases: (time, what, number), beds by total ("bed") and by field."""
    out = []
    for line in open(f"{work}/{name}.trace"):
        m = re.match(r"t=([\d.]+) bought (\S+) (\d+)$", line.strip())
        if m:
            out.append((float(m.group(1)), m.group(2), int(m.group(3))))
    return out

def complete(save):
    """What the saved game still lacks of the whole farm (empty: everything bought)."""
    missing = []
    if save["totalBoughtGardens"] < beds:
        missing.append(f"{beds - save['totalBoughtGardens']} beds")
    for what, (key, start) in upgrades.items():
        if save[key]["level"] < start["maxLevel"]:
            missing.append(f"{what} {save[key]['level']}/{start['maxLevel']}")
    for z, rec in zip(zones, save["waterWorkerZoneData"]):
        if not rec["bought"] or rec["workerLevel"] < z["maxLevel"]:
            missing.append(f"water worker {z['index']} at {rec['workerLevel'] if rec['bought'] else 'unbought'}/{z['maxLevel']}")
    return missing

def agree(name, bought, save, events):
    """The trace tells what the saved game holds and what the analytics told, at the same moments."""
    count = lambda what: sum(1 for _, w, _ in bought if w == what)
    assert count("bed") == save["totalBoughtGardens"], (name, count("bed"), save["totalBoughtGardens"])
    assert sum(1 for _, w, _ in bought if re.fullmatch(r"field\d+_bed", w)) == save["totalBoughtGardens"], name
    for what, (key, start) in upgrades.items():
        assert count(what) == save[key]["level"] - start["level"], (name, what, count(what), save[key])
    for i, rec in enumerate(save["waterWorkerZoneData"]):
        assert count(f"zone{i}_worker") == rec["bought"], (name, i, rec)
        assert count(f"zone{i}_level") == rec["workerLevel"], (name, i, rec)
    told = {e["id"]: e["t"] for e in events if e["kind"] == "design"}
    for t, what, n in bought:
        ids = {"bed": f"buy_gardenbed_{n}", "efficiency": f"upgrade_worker_efficiency_lvl{n}",
               "capacity": f"upgrade_worker_capacity_lvl{n}", "cloud": f"upgrade_cloud_capacity_lvl{n}"}
        if what in ids:
            assert abs(told[ids[what]] - t) < 0.05, (name, what, n, t, told.get(ids[what]))

for seed in (1, 2, 3):
    name = f"seed{seed}.90min"
    run = json.loads(open(f"{work}/{name}.out").read().strip().splitlines()[-1])
    save = json.load(open(f"{work}/{name}.save.json"))
    events = [json.loads(l) for l in open(f"{work}/{name}/analytics.jsonl")]
    bought = purchases(name)
    agree(name, bought, save, events)
    assert run["minMoney"] >= 0, (name, run["minMoney"])
    # Not complete at 90 minutes: something is still to buy.
    assert complete(save), (name, "everything is bought within 90 minutes")
    # The two-hour run with the same seed is this one played on, purchase for purchase.
    assert bought == [p for p in purchases(f"seed{seed}.2h") if p[0] <= 5400], name

for name in ("seed1.2h", "seed2.2h", "seed3.2h", "tutorial.2h"):
    save = json.load(open(f"{work}/{name}.save.json"))
    events = [json.loads(l) for l in open(f"{work}/{name}/analytics.jsonl")]
    bought = purchases(name)
    agree(name, bought, save, events)
    assert not complete(save), (name, complete(save))
    times = sorted({t for t, _, _ in bought})
    done = times[-1]
    # Brisk at the start: the first bed within seconds, five purchases within the first minute.
    assert times[0] <= 10, (name, times[:3])
    assert len([t for t in times if t <= 60]) >= 5, (name, times[:6])
    # Something within reach all the way: the longest wait for the next purchase.
    waits = [(b - a, a) for a, b in zip([0.0] + times, times)]
    longest = max(waits)
    assert longest[0] <= LONGEST_WAIT, (name, "waited", longest)
    assert done > FARM_DONE_AFTER, (name, "everything bought at", done)
    # The water worker chain in order: each zone's worker, then its levels one by one.
    first = {}
    for t, what, n in bought:
        first.setdefault((what, n), t)
    for i, z in enumerate(zones):
        assert first[(f"zone{i}_worker", 1)] < first[(f"zone{i}_level", 1)], (name, i)
        if i:
            assert first[(f"zone{i - 1}_worker", 1)] < first[(f"zone{i}_worker", 1)], (name, i)
    # The fields open in their order, each with the bed that brings the count its sign asked for.
    opened = sorted((e["t"], int(e["id"].rsplit("_", 1)[1])) for e in events if e["id"].startswith("unlock_culturefield_"))
    assert [n for _, n in opened] == list(range(1, len(level["fields"]))), (name, opened)
    for (t, _), field in zip(opened, level["fields"][1:]):
        assert abs(first[("bed", field["buyGardensToOpen"])] - t) < 0.05, (name, field["name"], t)
    print(f"{name}: all {len(times)} purchases by {done / 60:.1f} min, longest wait {longest[0]:.0f} s "
          f"(after {longest[1] / 60:.1f} min)")
PY

finish
