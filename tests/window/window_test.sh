#!/usr/bin/env bash
# Window test: the native program plays four seconds in a real GLFW/OpenGL ES window on a virtual
# X screen (Xvfb, Mesa's software GL) with the built-in player, writes a screenshot, and saves.
#   tests/window/window_test.sh PATH/TO/cloudacre [OUT.png]
# Checks the exit code, the figures line, the PNG (window size, a drawn scene rather than one flat
# colour) and the save; plays the saved farm again eight hours later (the progress sheet half way,
# then the welcome-back panel); then opens the item demonstration (--items-demo) and checks its
# picture.
# Keeps the PNG at OUT.png (default: a temporary folder) to look at.
# Exits 77 (skipped) when xvfb-run is missing.
set -uo pipefail
bin=${1:?usage: window_test.sh PATH/TO/cloudacre [OUT.png]}
command -v xvfb-run >/dev/null || { echo "window_test: xvfb-run is missing (apt-get install xvfb xauth); skipped"; exit 77; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
out=${2:-$tmp/window.png}
mkdir -p "$(dirname "$out")"
rm -f "$out"
passed=0 failed=0
check() {  # check CONDITION-STATUS WHAT [DETAIL]
  if [[ $1 == 0 ]]; then passed=$((passed + 1)); echo "ok   $2${3:+: $3}"; else failed=$((failed + 1)); echo "FAIL $2${3:+: $3}"; fi
}
pictures=$(dirname "$0")/pictures.py
# png_stats FILE: prints "width height colours share-of-the-most-common-colour".
png_stats() { python3 "$pictures" stats "$1"; }

start=$(date +%s.%N)
xvfb-run -a -s "-screen 0 1080x1920x24" "$bin" --screenshot "$out" --seconds 4 --skip-tutorial --autopilot \
  --data-dir "$tmp/data" >"$tmp/stdout" 2>"$tmp/stderr"
rc=$?
secs=$(python3 -c "import sys; print(f'{float(sys.argv[2]) - float(sys.argv[1]):.1f}')" "$start" "$(date +%s.%N)")
check $((rc != 0)) "the window run exits 0" "exit $rc after ${secs}s"
if [[ $rc != 0 ]]; then sed 's/^/  stderr: /' "$tmp/stderr" | tail -20; fi

# The figures line: {"screenshot":..., "frames":240, "drawCalls":N, "renderMsPerFrame":X}
line=$(grep -m1 '^{' "$tmp/stdout")
echo "figures: ${line:-none}"
python3 - "$line" <<'EOF'
import json, sys
try:
    d = json.loads(sys.argv[1])
except Exception:
    sys.exit(1)
ok = d.get("frames") == 240 and d.get("drawCalls", 0) > 0 and 0 < d.get("renderMsPerFrame", -1) < 1000
sys.exit(0 if ok else 1)
EOF
check $? "the run prints its figures: 240 frames, draw calls, render time" "${line:-no JSON line}"

# The screenshot: the window's size (540 x 960 unless resized) and a drawn farm, many colours,
# with no one colour covering most of the picture.
stats=$(png_stats "$out")
read -r width height colours topshare _ <<<"$stats"
check $(( ! (width == 540 && height == 960) )) "the screenshot has the window's size" "${width}x${height} ($out)"
check $(( ! (colours >= 500 && topshare < 60) )) "the screenshot shows a drawn scene, not one flat colour" \
  "$colours colours, the most common covers ${topshare}%"

# The settings: the gear at the top left of the game screen, and (in a second run with the panel
# open from the start) the panel's light sheet over the middle of the farm.
CLOUDACRE_SETTINGS_OPEN=1 xvfb-run -a -s "-screen 0 1080x1920x24" "$bin" --screenshot "$tmp/settings.png" --seconds 1 \
  --skip-tutorial --data-dir "$tmp/data2" >"$tmp/stdout2" 2>"$tmp/stderr2"
rc2=$?
check $((rc2 != 0)) "a window run with the settings panel open exits 0" "exit $rc2"
gear=(0.02 0.02 0.16 0.10)  # the gear's box, fractions of the picture from the top left
settings="$(python3 "$pictures" share "$out" "${gear[@]}" white) $(python3 "$pictures" share "$tmp/settings.png" "${gear[@]}" white)"
settings+=" $(python3 "$pictures" share "$tmp/settings.png" 0.3 0.55 0.7 0.68 sheet)"
read -r gearwhite hiddenwhite sheetshare <<<"$settings"
check $(( ! (gearwhite >= 6 && hiddenwhite < 2) )) "the gear button is drawn at the top left, and hides while the panel is open" \
  "${gearwhite}% white there, ${hiddenwhite}% with the panel open"
check $(( ! (sheetshare >= 40) )) "the open settings panel is drawn over the farm" "${sheetshare}% of its middle is the panel's sheet"

# The run saved the game into its data dir.
"$bin" --print-save --data-dir "$tmp/data" >"$tmp/save.json" 2>"$tmp/save.err"
src=$?
grep -q '"Money": *[0-9]' "$tmp/save.json"
found=$?
check $(( src != 0 || found != 0 )) "the window run saved the game (--print-save reads it back)" "print-save exit $src"

# The time away in the window: the farm the run above saved (its time of leaving on the machine's
# clock), played again eight hours later. Half way through the catch-up the window shows the
# progress sheet (one light blue colour over most of it: the farm is not drawn behind it); after it,
# the welcome-back panel over the dimmed farm.
left=$(python3 - "$tmp/data/prefs.sqlite3" <<'EOF3'
import sqlite3, sys
print(sqlite3.connect(f"file:{sys.argv[1]}?mode=ro", uri=True).execute("SELECT svalue FROM prefs WHERE key = 'saveTime'").fetchone()[0])
EOF3
)
cp -r "$tmp/data" "$tmp/away1"
cp -r "$tmp/data" "$tmp/away2"
CLOUDACRE_CATCHUP_SCREENSHOT=1 xvfb-run -a -s "-screen 0 1080x1920x24" "$bin" --screenshot "$tmp/progress.png" --seconds 1 \
  --clock $((left + 8 * 3600)) --data-dir "$tmp/away1" >"$tmp/away1.out" 2>"$tmp/away1.err"
rc=$?
read -r width height colours topshare _ <<<"$(png_stats "$tmp/progress.png")"
check $(( ! (rc == 0 && topshare >= 80) )) "eight hours away: the window shows the progress sheet half way, not the farm" \
  "exit $rc, $(grep -m1 '^{' "$tmp/away1.out"), the most common colour covers ${topshare}%"
xvfb-run -a -s "-screen 0 1080x1920x24" "$bin" --screenshot "$tmp/welcome.png" --seconds 0.5 \
  --clock $((left + 8 * 3600)) --data-dir "$tmp/away2" >"$tmp/away2.out" 2>"$tmp/away2.err"
rc=$?
welcome=$(python3 "$pictures" share "$tmp/welcome.png" 0.2 0.35 0.8 0.6 sheet)
check $(( ! (rc == 0 && welcome >= 40) )) "then the welcome-back panel is drawn over the farm" "exit $rc, ${welcome}% of its middle is the panel's sheet"

# The item demonstration in the window: its own scene, drawn with the same UI components.
demo_png=$tmp/items-demo.png
xvfb-run -a -s "-screen 0 1080x1920x24" "$bin" --items-demo --screenshot "$demo_png" --seconds 1 \
  --data-dir "$tmp/items" >"$tmp/demo.stdout" 2>"$tmp/demo.stderr"
rc=$?
check $((rc != 0)) "the item demonstration opens in the window" "exit $rc"
if [[ $rc != 0 ]]; then sed 's/^/  stderr: /' "$tmp/demo.stderr" | tail -20; fi
read -r width height colours topshare _ <<<"$(png_stats "$demo_png")"
check $(( ! (width == 540 && height == 960 && colours >= 200 && topshare < 60) )) \
  "the item demonstration is drawn (rows, icons, buttons)" "${width}x${height}, $colours colours, top ${topshare}%"

echo "$passed passed, $failed failed"
[[ $failed == 0 ]]
