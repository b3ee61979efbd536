#!/usr/bin/env bash
# End-to-end checks of the cloudacre command line. Usage: cli_test.sh PATH/TO/cloudacre
set -uo pipefail
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pass=0 fail=0
check() {  # name, condition...
  local name=$1; shift
  if "$@"; then pass=$((pass + 1)); else fail=$((fail + 1)); echo "FAILED: $name"; fi
}

out=$("$bin" --headless --seconds 10 --data-dir "$work/d1" 2>"$work/err"); rc=$?
check "headless run exits 0" test $rc -eq 0
check "headless run prints one JSON line of figures" python3 -c '
import json, sys
lines = sys.argv[1].strip().splitlines()
assert len(lines) == 1, lines
d = json.loads(lines[0])
assert d["frames"] == 600 and abs(d["seconds"] - 10) < 1e-6, d
# Nobody steers: nothing is bought, the money is what a new player starts with, the new record is saved.
assert d["money"] == 25 and d["minMoney"] == 25 and d["bedsBought"] == 0, d
assert d["saves"] >= 1, d
' "$out"

"$bin" --print-save --data-dir "$work/none" >"$work/out" 2>"$work/err"; rc=$?
check "print-save without a saved game exits 1" test $rc -eq 1
check "print-save without a saved game says so" grep -q "no saved game" "$work/err"

"$bin" --bogus >/dev/null 2>"$work/err"; rc=$?
check "an unknown option exits 2" test $rc -eq 2
check "an unknown option is named" grep -q -- "--bogus" "$work/err"
"$bin" --headless >/dev/null 2>"$work/err"; rc=$?
check "--headless without --seconds exits 2" test $rc -eq 2
"$bin" --headless --seconds abc >/dev/null 2>&1; rc=$?
check "a bad number exits 2" test $rc -eq 2
"$bin" --help | grep -q -- "--skip-tutorial"; check "help lists the options" test $? -eq 0
"$bin" --help | grep -q -- "--items-demo"; check "help lists the item demonstration" test $? -eq 0

# The item demonstration runs on its own and keeps its inventory under "items.demo".
"$bin" --items-demo --autopilot >/dev/null 2>"$work/err"; rc=$?
check "--items-demo with --autopilot exits 2" test $rc -eq 2
check "--items-demo with --autopilot says why" grep -q -- "--items-demo opens the item screen" "$work/err"
"$bin" --items-demo --headless --seconds 1 --data-dir "$work/items" >/dev/null 2>"$work/err"; rc=$?
check "a headless item demonstration exits 0" test $rc -eq 0
check "the item demonstration saves its inventory on the way out" python3 -c '
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
rows = db.execute("SELECT key FROM prefs").fetchall()
assert ("items.demo",) in rows, rows
assert ("saveKey",) not in rows, rows
' "$work/items/prefs.sqlite3"
"$bin" --version | grep -q "cloudacre"; check "version answers" test $? -eq 0

echo "$pass passed, $fail failed"
test $fail -eq 0
