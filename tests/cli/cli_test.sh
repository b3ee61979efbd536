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
for k in ("money", "bedsBought", "saves"): assert k in d, k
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
"$bin" --version | grep -q "cloudacre"; check "version answers" test $? -eq 0

echo "$pass passed, $fail failed"
test $fail -eq 0
