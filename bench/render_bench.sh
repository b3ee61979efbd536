#!/usr/bin/env bash
# The drawing benchmark: the farm drawn in a window on a virtual display (Xvfb) by Mesa's software
# renderer (llvmpipe) on one thread, a stand-in for a weak phone GPU, at the start of a game and
# from saved games of 10 and 60 minutes of the built-in player. For each build it prints the wall
# time per frame (one buffer swap to the next: the game's frame, the draw calls and the
# rasterizing), the draw calls and the triangles per frame; with two or more builds, each build's
# time against the first build's. The builds take turns (A B A B ...) so that a machine whose speed
# drifts treats them alike; figures are medians over the runs (each run's figure is the median of
# its frames).
#
#   bench/render_bench.sh [options] BUILD_DIR [BUILD_DIR ...]
#     --runs N         runs of each build and scene (default 5)
#     --frames N       frames counted per run, after 30 not counted (default 60)
#     --scenes LIST    comma-separated, of start, 10, 60 (default start,10,60)
#     --no-shadows     CLOUDACRE_SHADOWS=0
#     --passes         also the time, draw calls and triangles of each pass (each pass is finished
#                      before the next begins, so these frames are slower than the plain ones)
#     --counters       also llvmpipe's own counts per frame: fragment shader invocations, samples
#                      that passed the depth test, vertex shader invocations, triangles after
#                      clipping (one extra run per build and scene)
#
# BUILD_DIR holds a native build's `cloudacre`. The saved games are played by the first build's
# `cloudacre --headless --autopilot --skip-tutorial --seed 1`. The frames are watched by
# bench/render_probe.cpp, preloaded into the game (it needs nothing of the build it watches, so an
# older commit's build is measured the same way); it is compiled here when no build dir has it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
runs=5 frames=60 scenes=start,10,60 shadows=1 passes=0 counters=0
builds=()
while [[ $# -gt 0 ]]; do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    --frames) frames=$2; shift 2 ;;
    --scenes) scenes=$2; shift 2 ;;
    --no-shadows) shadows=0; shift ;;
    --passes) passes=1; shift ;;
    --counters) counters=1; shift ;;
    -h|--help) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    -*) echo "render_bench: unknown option $1" >&2; exit 2 ;;
    *) builds+=("$(cd "$1" && pwd)"); shift ;;
  esac
done
[[ ${#builds[@]} -gt 0 ]] || { echo "usage: render_bench.sh [options] BUILD_DIR [BUILD_DIR ...] (--help)" >&2; exit 2; }
[[ $runs =~ ^[1-9][0-9]*$ && $frames =~ ^[1-9][0-9]*$ ]] || { echo "render_bench: --runs and --frames take whole numbers" >&2; exit 2; }
# The game's window: 540x960 pixels.
width=540 height=960
for b in "${builds[@]}"; do
  [[ -x $b/cloudacre ]] || { echo "render_bench: $b/cloudacre is missing" >&2; exit 2; }
done
IFS=, read -ra scene_list <<<"$scenes"
for s in "${scene_list[@]}"; do
  [[ $s == start || $s == 10 || $s == 60 ]] || { echo "render_bench: unknown scene $s (start, 10 or 60)" >&2; exit 2; }
done
command -v xvfb-run >/dev/null || { echo "render_bench: xvfb-run is missing (apt-get install xvfb)" >&2; exit 2; }

work=$(mktemp -d /tmp/render-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT

probe=""
for b in "${builds[@]}"; do
  [[ -f $b/librender_probe.so ]] && { probe=$b/librender_probe.so; break; }
done
if [[ -z $probe ]]; then
  probe=$work/librender_probe.so
  ${CXX:-c++} -std=c++20 -O2 -shared -fPIC -o "$probe" "$here/render_probe.cpp" -ldl
fi

# The saved games, played once by the first build.
for s in "${scene_list[@]}"; do
  [[ $s == start ]] && continue
  "${builds[0]}/cloudacre" --headless --seconds $((s * 60)) --autopilot --skip-tutorial --seed 1 \
    --data-dir "$work/save$s" >/dev/null
  rm -f "$work/save$s/cloudacre.lock"
done

seconds=$(awk -v f="$frames" 'BEGIN { printf "%.3f", (f + 32) / 60 }')
# One run: build index, scene, run tag, extra environment; leaves $work/out/<b>/<scene>/<tag>.json.
run() {
  local bi=$1 scene=$2 tag=$3; shift 3
  local dir=$work/run out=$work/out/$bi/$scene
  mkdir -p "$out"
  rm -rf "$dir"
  local args=(--seed 1)
  if [[ $scene == start ]]; then mkdir -p "$dir"; args+=(--skip-tutorial); else cp -r "$work/save$scene" "$dir"; fi
  local env=(LP_NUM_THREADS=0 GALLIUM_DRIVER=llvmpipe LD_PRELOAD="$probe" RENDER_PROBE_OUT="$out/$tag.json" RENDER_PROBE_SKIP=30)
  [[ $shadows == 0 ]] && env+=(CLOUDACRE_SHADOWS=0)
  env "${env[@]}" "$@" xvfb-run -a -s "-screen 0 1080x1920x24" \
    "${builds[$bi]}/cloudacre" --screenshot "$work/shot.png" --seconds "$seconds" "${args[@]}" --data-dir "$dir" \
    >"$work/log" 2>&1 || { echo "render_bench: ${builds[$bi]}/cloudacre failed:" >&2; cat "$work/log" >&2; exit 1; }
}

echo "render_bench: ${#builds[@]} build(s), scenes ${scenes}, ${runs} runs of ${frames} frames, llvmpipe on one thread, shadows $([[ $shadows == 1 ]] && echo on || echo off)"
for ((r = 1; r <= runs; ++r)); do
  for s in "${scene_list[@]}"; do
    for bi in "${!builds[@]}"; do
      run "$bi" "$s" "plain$r"
      [[ $passes == 1 ]] && run "$bi" "$s" "passes$r" RENDER_PROBE_SYNC=1
    done
  done
  echo "  run $r of $runs done" >&2
done
if [[ $counters == 1 ]]; then
  for s in "${scene_list[@]}"; do
    for bi in "${!builds[@]}"; do
      hud=$work/out/$bi/$s/hud
      mkdir -p "$hud"
      run "$bi" "$s" counters GALLIUM_HUD_VISIBLE=false GALLIUM_HUD_PERIOD=0.2 GALLIUM_HUD_DUMP_DIR="$hud" \
        GALLIUM_HUD=ps-invocations,samples-passed,vs-invocations,clipper-primitives-generated
    done
  done
fi

python3 - "$work/out" "$width" "$height" "${builds[@]}" <<'PY'
import glob, json, os, statistics, sys
out, width, height, builds = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4:]
med = statistics.median
scenes = []
for s in ['start', '10', '60']:
    if os.path.isdir(os.path.join(out, '0', s)):
        scenes.append(s)
def load(bi, s, kind):
    return [json.load(open(f)) for f in sorted(glob.glob(os.path.join(out, str(bi), s, kind + '*.json')))]
name = lambda s: 'start' if s == 'start' else s + ' min'
print('%-8s %-44s %10s %10s %10s %12s %9s' % ('scene', 'build', 'ms/frame', '(min-max)', 'draw calls', 'triangles', 'vs first'))
for s in scenes:
    first = None
    for bi, b in enumerate(builds):
        runs = load(bi, s, 'plain')
        ms = [r['msPerFrame'] for r in runs]
        m = med(ms)
        ratio = ''
        if bi == 0:
            first = ms
        else:
            # the ratio of the medians, and the median of the ratios run by run
            pair = med([x / y for x, y in zip(ms, first)])
            ratio = '%.3fx (pairs %.3fx)' % (m / med(first), pair)
        print('%-8s %-44s %10.1f %10s %10.1f %12.0f %9s' % (name(s), b[-44:], m, '%.0f-%.0f' % (min(ms), max(ms)),
              med([r['drawCalls'] for r in runs]), med([r['triangles'] for r in runs]), ratio))
        p = load(bi, s, 'passes')
        if p:
            names = sorted({k for r in p for k in r['passes']})
            cpu = med([r['cpuMsBeforeFirstDraw'] for r in p])
            print('%8s %-44s %10.2f ms before the first draw (the game, gathering)' % ('', '', cpu))
            for k in names:
                f = [r['passes'].get(k, {'ms': 0, 'drawCalls': 0, 'triangles': 0}) for r in p]
                print('%8s   %-42s %10.2f ms %8.1f calls %10.0f triangles' % ('', k, med([x['ms'] for x in f]),
                      med([x['drawCalls'] for x in f]), med([x['triangles'] for x in f])))
        hud = os.path.join(out, str(bi), s, 'hud')
        if os.path.isdir(hud):
            vals = {}
            for f in os.listdir(hud):
                lines = [l for l in open(os.path.join(hud, f)).read().split() if l]
                vals[f] = float(lines[-1]) if lines else 0
            ps = vals.get('ps_invocations', 0)
            print('%8s   fragment shader runs %.2fM in all passes (%.2f per window pixel), samples passed %.2fM, vertices shaded %.0fk, triangles after clipping %.0fk' % (
                '', ps / 1e6, ps / (width * height), vals.get('samples_passed', 0) / 1e6,
                vals.get('vs_invocations', 0) / 1e3, vals.get('clipper_primitives_generated', 0) / 1e3))
# How a build's frame grows with the farm: the 60-minute frame over the start's.
if 'start' in scenes and '60' in scenes:
    for bi, b in enumerate(builds):
        s0 = [r['msPerFrame'] for r in load(bi, 'start', 'plain')]
        s60 = [r['msPerFrame'] for r in load(bi, '60', 'plain')]
        print('60 min over start, %s: %.2fx (pairs %.2fx)' % (b, med(s60) / med(s0), med([y / x for x, y in zip(s0, s60)])))
PY
