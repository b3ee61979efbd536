#!/usr/bin/env bash
# End-to-end: a new player's first launch runs the guided tutorial. A fresh game played with a
# joystick script and one tap (tutorial_input.txt, --input) goes through the six steps and the
# analytics show the first launch, the session and every tutorial event in order; the finished
# tutorial is stored and never runs again, while a launch that quits halfway starts over. The
# autopilot, following the tutorial's arrow, finishes it within ten minutes for seeds 1 to 5.
# Usage: tutorial_run_test.sh PATH/TO/cloudacre
set -uo pipefail
bin=$1
here=$(dirname "$0")
level=$here/../../assets/levels/farm.json
script=$here/tutorial_input.txt
source "$(dirname "$0")/checks.sh"

# The ids a run has sent so far, and the check of a tutorial played through in order.
cat >"$work/order.py" <<'PY'
import json, sys
EXPECTED = ["first_game_launch", "session_0", "tutorial_started", "tutorial_step1_buying_garden",
            "tutorial_step2_getting_water", "tutorial_step3_watering_garden", "tutorial_step4_buying_worker",
            "tutorial_step5_worker_selling", "tutorial_step6_pick_money", "tutorial_completed"]
events = [json.loads(l) for l in open(sys.argv[1])]
ids = [e["id"] for e in events]
first = [i for i in ids if i in EXPECTED]
assert first == EXPECTED, first
# Nothing but the one garden bed is bought before the tutorial ends; the upgrades bought during it
# send no event.
before = ids[:ids.index("tutorial_completed")]
assert [i for i in before if i not in EXPECTED] == ["buy_gardenbed_1"], before
summary = json.loads(open(sys.argv[2]).read().strip().splitlines()[-1])
assert summary["tutorial"] == 1, summary
times = {e["id"]: e["t"] for e in events if e["id"] in EXPECTED}
print("  steps began at " + ", ".join("%.1f" % times[i] for i in EXPECTED[3:9]) +
      " s; done at %.1f s" % times["tutorial_completed"])
PY

# 1. The scripted new player.
"$bin" --headless --seconds 40 --input "$script" --seed 1 --data-dir "$work/s" >"$work/s.out" 2>"$work/s.err"
check "the scripted tutorial exits 0" test $? -eq 0
check "the scripted tutorial sends every tutorial event in order and stores the end" \
  python3 "$work/order.py" "$work/s/analytics.jsonl" "$work/s.out"
check "a new player ends the tutorial with the sale's 50 and what the bed and the hire left" python3 - "$work/s.out" "$level" <<'PY'
import json, sys
run = json.loads(open(sys.argv[1]).read().strip().splitlines()[-1])
level = json.load(open(sys.argv[2]))
bed = level["fields"][0]["cost"]
hire = level["workers"]["count"]["upgradeCost"]
assert run["money"] == 25 - bed - hire + 50, (run["money"], bed, hire)
assert run["bedsBought"] == 1 and run["workers"] == 1 and run["upgrades"]["count"] == 1, run
PY

# 2. A finished tutorial never runs again: the next launch keeps the farm and sends session_1.
lines=$(wc -l <"$work/s/analytics.jsonl")
"$bin" --headless --seconds 3 --seed 2 --data-dir "$work/s" >"$work/s2.out" 2>"$work/s2.err"
check "the launch after the tutorial exits 0" test $? -eq 0
"$bin" --print-save --data-dir "$work/s" >"$work/s2.json"
check "the launch after the tutorial keeps the farm and runs no tutorial" python3 - "$work/s/analytics.jsonl" "$lines" "$work/s2.json" "$work/s2.out" <<'PY'
import json, sys
ids = [json.loads(l)["id"] for l in open(sys.argv[1])][int(sys.argv[2]):]
assert ids[:1] == ["session_1"], ids
assert not any(i.startswith("tutorial_") or i == "first_game_launch" for i in ids), ids
save = json.load(open(sys.argv[3]))
assert save["totalBoughtGardens"] == 1 and save["countUpgradeData"]["level"] == 1, save["totalBoughtGardens"]
assert json.loads(open(sys.argv[4]).read().strip().splitlines()[-1])["tutorial"] == 1
PY

# 3. Quitting in the hire step: the next launch starts the tutorial over from a fresh farm (and
# sends session_0 again, but not first_game_launch).
"$bin" --headless --seconds 14 --input "$script" --seed 1 --data-dir "$work/q" >/dev/null 2>&1
lines=$(wc -l <"$work/q/analytics.jsonl")
"$bin" --headless --seconds 2 --seed 1 --data-dir "$work/q" >"$work/q2.out" 2>/dev/null
"$bin" --print-save --data-dir "$work/q" >"$work/q2.json"
check "a launch after quitting in the hire step starts the tutorial over" python3 - "$work/q/analytics.jsonl" "$lines" "$work/q2.json" <<'PY'
import json, sys
all_ids = [json.loads(l)["id"] for l in open(sys.argv[1])]
n = int(sys.argv[2])
assert all_ids[n - 1] == "tutorial_step4_buying_worker", all_ids[:n]
ids = all_ids[n:]
assert ids == ["session_0", "tutorial_started", "tutorial_step1_buying_garden"], ids
save = json.load(open(sys.argv[3]))
assert save["totalBoughtGardens"] == 0 and save["Money"] == 25 and save["SessionCounter"] == 1, save
PY

# 4. A bad tap line in the script is refused with its file and line.
printf '0 0 0\n1 tap 1.5 0.5\n' >"$work/bad.txt"
"$bin" --headless --seconds 1 --input "$work/bad.txt" --data-dir "$work/b" >/dev/null 2>"$work/bad.err"; rc=$?
check "a tap outside the screen is refused" test $rc -eq 2
check "the refusal names the line" grep -q "bad.txt:2: expected a tap at X, Y from 0 to 1" "$work/bad.err"
printf '0 tip 0.5 0.5\n' >"$work/bad2.txt"
"$bin" --headless --seconds 1 --input "$work/bad2.txt" --data-dir "$work/b2" >/dev/null 2>"$work/bad2.err"; rc=$?
check "a word other than tap is refused" test $rc -eq 2 -a -n "$(grep 'bad2.txt:1: expected' "$work/bad2.err")"

# 5. The autopilot plays the tutorial through as a new player would, for five seeds (side by side).
for seed in 1 2 3 4 5; do
  "$bin" --headless --autopilot --seconds 600 --seed "$seed" --data-dir "$work/a$seed" >"$work/a$seed.out" 2>/dev/null &
done
wait
for seed in 1 2 3 4 5; do
  echo "seed $seed:"
  check "the autopilot finishes the tutorial with seed $seed" python3 "$work/order.py" "$work/a$seed/analytics.jsonl" "$work/a$seed.out"
done

finish
