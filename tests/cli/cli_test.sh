#!/usr/bin/env bash
# End-to-end checks of the cloudacre command line. Usage: cli_test.sh PATH/TO/cloudacre
set -uo pipefail
bin=$1
source "$(dirname "$0")/checks.sh"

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
# Numbers outside what a run can use are refused, not wrapped or run for ever.
for bad in "--seconds 1e300" "--seconds 1e13" "--seconds 86401" "--seconds -1" "--seconds nan" "--seconds inf" \
           "--seed -1" "--seed 18446744073709551616" "--seed 1.5"; do
  # shellcheck disable=SC2086
  timeout 20 "$bin" --headless $bad --data-dir "$work/bad" >"$work/out" 2>"$work/err"; rc=$?
  check "$bad exits 2" test $rc -eq 2
  check "$bad is explained" grep -q -- "${bad%% *} takes" "$work/err"
  check "$bad prints no figures" test ! -s "$work/out"
done
"$bin" --help | grep -q -- "at most 86400"; check "help gives the longest run" test $? -eq 0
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

# One data dir, one game: a second game on it stops at the start instead of playing on with
# "database is locked" and losing its saves; the first plays on and its saves are all there.
# A headless hour takes the first game about a second; it is held still (SIGSTOP) while the
# second one tries, so the test does not depend on how fast either runs.
"$bin" --headless --seconds 3600 --autopilot --skip-tutorial --data-dir "$work/shared" >"$work/first.out" 2>"$work/first.err" &
first=$!
# (Held once its first save is there: it is stopped past the store's creation, as a game that
# plays on is.)
for _ in $(seq 400); do "$bin" --print-save --data-dir "$work/shared" >/dev/null 2>&1 && break; sleep 0.005; done
kill -STOP $first
timeout 20 "$bin" --headless --seconds 5 --autopilot --skip-tutorial --data-dir "$work/shared" >"$work/second.out" 2>"$work/second.err"; rc=$?
check "a second game on the same data dir exits 2" test $rc -eq 2
check "a second game says another one plays there" grep -q "another cloudacre is playing" "$work/second.err"
check "a second game prints no figures" test ! -s "$work/second.out"
# Reading the save while the first plays is fine: --print-save only reads.
"$bin" --print-save --data-dir "$work/shared" >"$work/during.json" 2>"$work/during.err"; rc=$?
check "print-save reads while a game plays" test $rc -eq 0 -o $rc -eq 1
[ $rc -le 1 ] || { echo "print-save exited $rc:"; cat "$work/during.err"; }
kill -CONT $first
wait $first; rc=$?
check "the first game plays on and exits 0" test $rc -eq 0
check "the first game reports no failed save" python3 -c '
import json, sys
d = json.loads(open(sys.argv[1]).read().strip().splitlines()[-1])
assert d["saves"] > 0 and d["saveFailures"] == 0, d
' "$work/first.out"
check "the first game logged no storage error" test ! -s "$work/first.err"
"$bin" --print-save --data-dir "$work/shared" >"$work/after.json"; rc=$?
check "the first game's save is there" test $rc -eq 0
check "the first game's progress is saved" python3 -c '
import json, sys
run = json.loads(open(sys.argv[1]).read().strip().splitlines()[-1])
save = json.load(open(sys.argv[2]))
assert save["totalBoughtGardens"] == run["bedsBought"] and save["totalBoughtGardens"] >= 1, (save["totalBoughtGardens"], run)
' "$work/first.out" "$work/after.json"
# Once the first has ended, the data dir is free again.
"$bin" --headless --seconds 1 --skip-tutorial --data-dir "$work/shared" >/dev/null 2>&1; rc=$?
check "after the first game the data dir is free" test $rc -eq 0

# --print-save only reads: a damaged store is reported and left exactly where it is.
mkdir -p "$work/damaged"
head -c 8192 /dev/urandom >"$work/damaged/prefs.sqlite3"
before=$(sha256sum "$work/damaged/prefs.sqlite3")
"$bin" --print-save --data-dir "$work/damaged" >"$work/out" 2>"$work/err"; rc=$?
check "print-save of a damaged store exits 2" test $rc -eq 2
check "print-save of a damaged store says it cannot be read" grep -q "cannot be read" "$work/err"
check "print-save leaves a damaged store in place" test "$(sha256sum "$work/damaged/prefs.sqlite3")" = "$before"
check "print-save moves nothing aside" test "$(ls "$work/damaged")" = "prefs.sqlite3"

# A disk that fills up during a game (a file size limit, with the signal it sends ignored, makes
# every write past it fail as a full disk does): the run plays to its end, counts the refused
# saves, says once that progress cannot be saved, exits 1; the store keeps the last record it
# took, which the next launch plays on from.
(trap '' XFSZ; ulimit -f 300; exec "$bin" --headless --seconds 300 --skip-tutorial --autopilot --seed 3 \
  --data-dir "$work/full" >"$work/full.out" 2>"$work/full.err"); rc=$?
check "a run whose disk fills up exits 1" test $rc -eq 1
check "a run whose disk fills up plays to its end and counts the refused saves" python3 -c '
import json, sys
d = json.loads(open(sys.argv[1]).read().strip().splitlines()[-1])
assert d["frames"] == 18000 and d["saves"] > 0 and d["saveFailures"] > 100, d
' "$work/full.out"
check "a run whose disk fills up says so once" test "$(grep -c 'cannot be saved on this device' "$work/full.err")" -eq 1
check "a run whose disk fills up names the refused saves" grep -q "saves could not be written to" "$work/full.err"
"$bin" --print-save --data-dir "$work/full" >"$work/full.json"; rc=$?
check "the full disk's store keeps a record" test $rc -eq 0
"$bin" --headless --seconds 2 --skip-tutorial --data-dir "$work/full" >/dev/null 2>&1; rc=$?
check "the next launch on it plays" test $rc -eq 0

finish
