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
# png_stats FILE: prints "width height colours share-of-the-most-common-colour".
png_stats() {
  python3 - "$1" <<'EOF'
import struct, sys, zlib
from collections import Counter

def read(path):
    data = open(path, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError('not a PNG')
    pos, idat = 8, b''
    while pos < len(data):
        n, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b'IHDR':
            w, h, depth, ctype = struct.unpack('>IIBB', body[:10])
        elif kind == b'IDAT':
            idat += body
        pos += 12 + n
    if depth != 8 or ctype not in (2, 6):
        raise ValueError('unexpected PNG format')
    bpp = 4 if ctype == 6 else 3
    raw, stride, rows, prev = zlib.decompress(idat), w * bpp, [], bytearray(w * bpp)
    for y in range(h):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c; pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line)); prev = line
    return w, h, bpp, rows

try:
    w, h, bpp, rows = read(sys.argv[1])
except Exception as e:
    print(f"0 0 0 0 {e}")
    sys.exit(0)
counts = Counter()
for y in range(0, h, 2):
    r = rows[y]
    for x in range(0, w, 2):
        counts[r[x * bpp:x * bpp + 3]] += 1
top = counts.most_common(1)[0][1] * 100 // max(1, sum(counts.values()))
print(w, h, len(counts), top)
EOF
}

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
settings=$(python3 - "$out" "$tmp/settings.png" <<'EOF2'
import struct, sys, zlib

def read(path):
    data = open(path, 'rb').read()
    pos, idat = 8, b''
    while pos < len(data):
        n, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b'IHDR':
            w, h, depth, ctype = struct.unpack('>IIBB', body[:10])
        elif kind == b'IDAT':
            idat += body
        pos += 12 + n
    bpp = 4 if ctype == 6 else 3
    raw, stride, rows, prev = zlib.decompress(idat), w * bpp, [], bytearray(w * bpp)
    for y in range(h):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c; pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line)); prev = line
    return w, h, bpp, rows

def share(path, x0, y0, x1, y1, test):  # fractions of the picture, from the top left
    try:
        w, h, bpp, rows = read(path)
    except Exception:
        return 0
    hits = total = 0
    for y in range(int(y0 * h), int(y1 * h)):
        for x in range(int(x0 * w), int(x1 * w)):
            px = rows[y][x * bpp:x * bpp + 3]
            total += 1
            hits += 1 if test(*px) else 0
    return hits * 100 // max(1, total)

white = lambda r, g, b: r > 230 and g > 230 and b > 230
sheet = lambda r, g, b: abs(r - 237) < 12 and abs(g - 245) < 12 and b > 240
gear = (0.02, 0.02, 0.16, 0.10)
print(share(sys.argv[1], *gear, white), share(sys.argv[2], *gear, white), share(sys.argv[2], 0.3, 0.55, 0.7, 0.68, sheet))
EOF2
)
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
welcome=$(python3 - "$tmp/welcome.png" <<'EOF4'
import struct, sys, zlib
data = open(sys.argv[1], 'rb').read()
pos, idat = 8, b''
while pos < len(data):
    n, kind = struct.unpack('>I4s', data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + n]
    if kind == b'IHDR':
        w, h, depth, ctype = struct.unpack('>IIBB', body[:10])
    elif kind == b'IDAT':
        idat += body
    pos += 12 + n
bpp = 4 if ctype == 6 else 3
raw, stride, prev, hits, total = zlib.decompress(idat), w * bpp, bytearray(w * bpp), 0, 0
for y in range(h):
    f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for i in range(stride):
        a = line[i - bpp] if i >= bpp else 0
        b, c = prev[i], prev[i - bpp] if i >= bpp else 0
        if f == 1: line[i] = (line[i] + a) & 255
        elif f == 2: line[i] = (line[i] + b) & 255
        elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
        elif f == 4:
            p = a + b - c; pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    prev = line
    if 0.35 * h <= y < 0.6 * h:
        for x in range(int(0.2 * w), int(0.8 * w)):
            r, g, b = line[x * bpp:x * bpp + 3]
            total += 1
            hits += 1 if (abs(r - 237) < 12 and abs(g - 245) < 12 and b > 240) else 0
print(hits * 100 // max(1, total))
EOF4
)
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
