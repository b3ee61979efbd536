#!/usr/bin/env bash
# End-to-end: a ten-minute autopilot run with seed 3 ends with exactly the saved game and the
# summary line recorded in tests/cli/fixtures. Engine work (physics, scene, saving) must not
# change what a run does (a failure names each field that changed, as recorded and now); a
# deliberate gameplay change re-records the fixtures:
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

# Names every field whose value differs (its path in the JSON, as recorded and now).
cat >"$work/fields.py" <<'PY'
import json, sys

def walk(path, a, b, out):
    if isinstance(a, dict) and isinstance(b, dict):
        for k in list(a) + [k for k in b if k not in a]:
            walk(path + "." + k if path else k, a.get(k, "(absent)"), b.get(k, "(absent)"), out)
    elif isinstance(a, list) and isinstance(b, list):
        for i in range(max(len(a), len(b))):
            walk("%s[%d]" % (path, i), a[i] if i < len(a) else "(absent)", b[i] if i < len(b) else "(absent)", out)
    elif a != b:
        out.append("  %s: recorded %s, now %s" % (path, json.dumps(a), json.dumps(b)))

what, recorded, now = sys.argv[1], json.load(open(sys.argv[2])), json.load(open(sys.argv[3]))
out = []
walk("", recorded, now, out)
if not out:
    print("FAILED: %s differs from the recorded one in its text only: the values are the same" % what)
else:
    print("FAILED: %s differs from the recorded one in %d field(s):" % (what, len(out)))
    print("\n".join(out[:40]) + ("\n  ... and %d more" % (len(out) - 40) if len(out) > 40 else ""))
PY

fail=0
if ! cmp -s "$save_fixture" "$work/save.json"; then
  python3 "$work/fields.py" "the saved game" "$save_fixture" "$work/save.json"
  fail=1
fi
tail -n 1 "$work/summary" >"$work/summary.json"
if ! diff "$work/summary.json" "$summary_fixture" >/dev/null; then
  python3 "$work/fields.py" "the summary line" "$summary_fixture" "$work/summary.json"
  fail=1
fi
[ $fail -eq 0 ] && echo "the run matches the recording"
exit $fail
