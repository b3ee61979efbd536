#!/usr/bin/env bash
# End-to-end: a ten-minute autopilot run with seed 3 ends with exactly the saved game and the
# summary line recorded in tests/cli/fixtures. Engine work (physics, scene, saving) must not
# change what a run does; a deliberate gameplay change re-records the fixtures:
#   RECORD=1 tests/cli/same_run_test.sh build/cloudacre
# Usage: same_run_test.sh PATH/TO/cloudacre
set -uo pipefail
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
save_fixture=$here/fixtures/autopilot_600s_seed3.save.json
summary_fixture=$here/fixtures/autopilot_600s_seed3.summary.json
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$bin" --headless --seconds 600 --skip-tutorial --autopilot --seed 3 --data-dir "$work/d" >"$work/summary" 2>"$work/err"
rc=$?
if [ $rc -ne 0 ]; then
  echo "FAILED: the run exits $rc"; cat "$work/err"; exit 1
fi
"$bin" --print-save --data-dir "$work/d" >"$work/save.json" || { echo "FAILED: no saved game"; exit 1; }

if [ "${RECORD:-0}" = 1 ]; then
  cp "$work/save.json" "$save_fixture"
  tail -n 1 "$work/summary" >"$summary_fixture"
  echo "recorded $save_fixture and $summary_fixture"
  exit 0
fi

fail=0
if ! cmp -s "$save_fixture" "$work/save.json"; then
  echo "FAILED: the saved game differs from the recorded one"
  diff "$save_fixture" "$work/save.json" | head -40
  fail=1
fi
if ! diff <(tail -n 1 "$work/summary") "$summary_fixture" >/dev/null; then
  echo "FAILED: the summary line differs from the recorded one"
  echo "recorded: $(cat "$summary_fixture")"
  echo "now:      $(tail -n 1 "$work/summary")"
  fail=1
fi
[ $fail -eq 0 ] && echo "the run matches the recording"
exit $fail
