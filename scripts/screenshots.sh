#!/usr/bin/env bash
# Takes the screenshots the docs show, into docs/ (or OUT_DIR): in the window (540x960 under
# Xvfb) and on the phone (390x844 CSS pixels at a pixel ratio of 3, headless Chromium, through
# web/tests/phone_shots.mjs): a new player's tutorial step by step with the hire panel, the start
# past the tutorial, and 10, 30 and 60 minutes of the built-in player (seed 1, played headless at a
# fixed clock and shown on a relaunch with no time away); in the window also the settings panel
# and the welcome-back panel after 2.7 hours away.
#   scripts/screenshots.sh [OUT_DIR]      needs build/cloudacre and build-web/site (build-web.sh)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$root/build/cloudacre
site=$root/build-web/site
out=$(mkdir -p "${1:-$root/docs}" && cd "${1:-$root/docs}" && pwd)
[[ -x $bin && -f $site/index.html ]] || { echo "screenshots: build first (scripts/build.sh, scripts/build-web.sh)" >&2; exit 2; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
clock=1700000000
shoot() {  # shoot OUT.png ARGS...: a window run that writes a screenshot
  local png=$1
  shift
  xvfb-run -a -s "-screen 0 1080x1920x24" "$bin" --screenshot "$png" "$@" >"$tmp/$(basename "$png").log" 2>&1 ||
    { echo "screenshots: $png failed" >&2; tail -5 "$tmp/$(basename "$png").log" >&2; return 1; }
}

# A new player in the window, steered by the tutorial's joystick script (see the table in docs/tutorial.md).
names=(tutorial_step1 tutorial_step2 tutorial_step3 tutorial_step4 tutorial_hire tutorial_step5 tutorial_step6)
times=(1.4 5.6 9.9 14.2 16.9 23.4 25.6)
for i in "${!names[@]}"; do
  shoot "$out/${names[$i]}.png" --seconds "${times[$i]}" --input "$root/tests/cli/tutorial_input.txt" --seed 1 \
    --data-dir "$tmp/t$i" --clock $clock &
done
shoot "$out/window_start.png" --seconds 1.5 --skip-tutorial --seed 1 --data-dir "$tmp/start" --clock $clock &
CLOUDACRE_SETTINGS_OPEN=1 shoot "$out/settings_panel.png" --seconds 1.5 --skip-tutorial --seed 1 --data-dir "$tmp/settings" --clock $clock &

# The built-in player's farms: played headless, then shown in the window (which plays on for three
# seconds) and handed to the phone's page.
stores=()
for minutes in 10 30 60; do
  seconds=$((minutes * 60))
  "$bin" --headless --seconds $seconds --autopilot --skip-tutorial --seed 1 --clock $clock --data-dir "$tmp/g$minutes" >/dev/null
  cp -r "$tmp/g$minutes" "$tmp/w$minutes"
  shoot "$out/window_${minutes}min.png" --seconds 3 --autopilot --seed 1 --clock $((clock + seconds)) --data-dir "$tmp/w$minutes" &
  python3 - "$tmp/g$minutes/prefs.sqlite3" "$tmp/g$minutes.json" <<'PY'
import json, sqlite3, sys
rows = sqlite3.connect(sys.argv[1]).execute("select key, kind, ivalue, svalue from prefs").fetchall()
json.dump({k: ("i:%d" % i) if kind == 0 else ("s:" + s) for k, kind, i, s in rows}, open(sys.argv[2], "w"))
PY
  stores+=("${minutes}min=$tmp/g$minutes.json")
done
# Back after 2.7 hours: the welcome-back panel over the 10-minute farm.
cp -r "$tmp/g10" "$tmp/away"
shoot "$out/window_welcome_back.png" --seconds 0.5 --seed 1 --clock $((clock + 600 + 10000)) --data-dir "$tmp/away" &

# playwright-core from the lock file, as the browser test has it (no browser is downloaded).
[[ -d $root/web/node_modules/playwright-core ]] ||
  (cd "$root/web" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --prefer-offline >/dev/null)
NODE_PATH=${NODE_PATH:-/usr/share/nodejs} node "$root/web/tests/phone_shots.mjs" "$site" "$tmp/phone" "${stores[@]}"
wait
cp "$tmp"/phone/phone_*.png "$out/"
ls -1 "$out"/*.png | wc -l
