#!/usr/bin/env bash
# Pictures of two builds side by side, to compare how they draw: the window (540x960, Xvfb,
# llvmpipe) and the phone page (390x844 CSS pixels at a pixel ratio of 3, headless Chromium with
# software WebGL), at the start of a game and from saved games of 10 and 60 minutes of the
# built-in player, 3 seconds in.
#
#   bench/render_pictures.sh OUT_DIR BEFORE_BUILD BEFORE_SITE AFTER_BUILD AFTER_SITE
#
# BUILD: a native build dir (with `cloudacre`); SITE: a web build's site dir (scripts/build-web.sh).
# Writes OUT_DIR/{window,phone}_{start,10min,60min}_{before,after}.png. The saved games are played
# by the first build (`--headless --autopilot --skip-tutorial --seed 1`); the phone page gets them
# through its localStorage (bench/phone_shot.mjs).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[[ $# -eq 5 ]] || { echo "usage: render_pictures.sh OUT_DIR BEFORE_BUILD BEFORE_SITE AFTER_BUILD AFTER_SITE" >&2; exit 2; }
out=$1
builds=("$2" "$4") sites=("$3" "$5") tags=(before after)
mkdir -p "$out"
work=$(mktemp -d /tmp/render-pictures.XXXXXX)
trap 'rm -rf "$work"' EXIT
for m in 10 60; do
  "${builds[0]}/cloudacre" --headless --seconds $((m * 60)) --autopilot --skip-tutorial --seed 1 --data-dir "$work/save$m" >/dev/null
  rm -f "$work/save$m/cloudacre.lock"
done
for i in 0 1; do
  for scene in start 10min 60min; do
    rm -rf "$work/run"
    args=(--seed 1)
    if [[ $scene == start ]]; then mkdir "$work/run"; args+=(--skip-tutorial); else cp -r "$work/save${scene%min}" "$work/run"; fi
    LP_NUM_THREADS=0 xvfb-run -a -s "-screen 0 1080x1920x24" "${builds[$i]}/cloudacre" \
      --screenshot "$out/window_${scene}_${tags[$i]}.png" --seconds 3 "${args[@]}" --data-dir "$work/run" >/dev/null 2>&1
    if [[ $scene == start ]]; then
      node "$here/phone_shot.mjs" "${sites[$i]}" "$out/phone_${scene}_${tags[$i]}.png" --ms 3000 >/dev/null
    else
      node "$here/phone_shot.mjs" "${sites[$i]}" "$out/phone_${scene}_${tags[$i]}.png" --ms 3000 \
        --data-dir "$work/save${scene%min}" --query from=save >/dev/null
    fi
    echo "$out/window_${scene}_${tags[$i]}.png $out/phone_${scene}_${tags[$i]}.png"
  done
done
