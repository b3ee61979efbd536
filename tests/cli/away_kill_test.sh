#!/usr/bin/env bash
# End-to-end: the game killed while it plays out the time away. The record is written once, when
# the time is played; until then the store keeps the record and the time of leaving as they were,
# so a relaunch plays the same absence again and ends where an unkilled catch-up ends. Also: a
# launch with no time away (the clock at the time of leaving, or gone back) plays nothing, and a
# launch far ahead plays the level's cap.
# Usage: away_kill_test.sh PATH/TO/cloudacre
set -uo pipefail
bin=$1
source "$(dirname "$0")/checks.sh"
# The stored time of leaving, and the stored record's text, read straight from the store.
stored() {
  python3 - "$1/prefs.sqlite3" "$2" <<'EOF'
import sqlite3, sys
db = sqlite3.connect(f"file:{sys.argv[1]}?mode=ro", uri=True)
row = db.execute("SELECT svalue FROM prefs WHERE key = ?", (sys.argv[2],)).fetchone()
print(row[0] if row else "")
EOF
}
field() { python3 -c "import json,sys; print(json.loads(sys.argv[1])$2)" "$3"; }

# Half an hour of the built-in player, left at 1700000000 + 1800.
"$bin" --headless --seconds 1800 --autopilot --skip-tutorial --seed 5 --clock 1700000000 --data-dir "$work/left" \
  >/dev/null 2>&1
left=$(stored "$work/left" saveTime)
record=$(stored "$work/left" saveKey)
check "the farm was saved with its time of leaving" test -n "$left" -a -n "$record"
back=$((left + 8 * 3600))

# An unkilled catch-up of eight hours, for comparison.
cp -r "$work/left" "$work/whole"
line=$("$bin" --headless --seconds 0 --seed 5 --clock "$back" --data-dir "$work/whole" 2>/dev/null | tail -n 1)
check "eight hours away are played" test "$(field "$line" "['away']['played']" "$line")" = 28800.0
"$bin" --print-save --data-dir "$work/whole" >"$work/whole.json"

# Killed part way through, at a few moments; at least one of the kills must land in the catch-up.
landed=0
for delay in 0.15 0.3 0.45 0.6; do
  rm -rf "$work/killed"
  cp -r "$work/left" "$work/killed"
  "$bin" --headless --seconds 0 --seed 5 --clock "$back" --data-dir "$work/killed" >"$work/killed.out" 2>/dev/null &
  pid=$!
  sleep "$delay"
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  [ -s "$work/killed.out" ] && continue  # it had finished already
  landed=$((landed + 1))
  check "a kill during the catch-up leaves the time of leaving ($delay s)" test "$(stored "$work/killed" saveTime)" = "$left"
  check "and the record as they were ($delay s)" test "$(stored "$work/killed" saveKey)" = "$record"
  again=$("$bin" --headless --seconds 0 --seed 5 --clock "$back" --data-dir "$work/killed" 2>/dev/null | tail -n 1)
  check "the relaunch plays the same absence again ($delay s)" test "$(field "$again" "['away']['seconds']" "$again")" = 28800
  "$bin" --print-save --data-dir "$work/killed" >"$work/killed.json"
  check "and ends where the unkilled catch-up ends ($delay s)" cmp -s "$work/whole.json" "$work/killed.json"
done
check "a kill landed in the catch-up ($landed of 4)" test "$landed" -ge 1

# No time away, a clock gone back, a clock far ahead.
cp -r "$work/whole" "$work/same"
now=$(stored "$work/same" saveTime)
line=$("$bin" --headless --seconds 0 --seed 5 --clock "$now" --data-dir "$work/same" 2>/dev/null | tail -n 1)
check "a launch at the time of leaving plays nothing" test "$(field "$line" "['away']" "$line")" = \
  "{'seconds': 0, 'played': 0.0, 'harvested': 0, 'watered': 0, 'coinsAtBarn': 0}"
line=$("$bin" --headless --seconds 0 --seed 5 --clock $((now - 3600)) --data-dir "$work/same" 2>/dev/null | tail -n 1)
check "a clock gone back plays nothing" test "$(field "$line" "['away']['played']" "$line")" = 0.0
line=$("$bin" --headless --seconds 0 --seed 5 --clock $((now + 30 * 86400)) --data-dir "$work/same" 2>/dev/null | tail -n 1)
check "a month away plays the level's eight hours" test "$(field "$line" "['away']['played']" "$line")" = 28800.0

finish
