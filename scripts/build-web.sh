#!/usr/bin/env bash
# Builds the web version with emscripten into build-web/ (or $BUILD_DIR) and puts our own HTML
# page next to each program: build-web/<target>.html (the first target is also index.html).
#   scripts/build-web.sh [TARGET...]        default: cloudacre when it builds for the web, else render_demo
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-web}
# Debian's emscripten needs its node modules on the path.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
command -v emcmake >/dev/null || { echo "build-web: emscripten is not installed (apt-get install emscripten)" >&2; exit 2; }
emcmake cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-Release} >/dev/null
targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
  if cmake --build "$build" --target help 2>/dev/null | grep -q '^cloudacre:'; then targets=(cloudacre); else targets=(render_demo); fi
fi
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"
first=1
for t in "${targets[@]}"; do
  [[ -f $build/$t.js ]] || { echo "build-web: $build/$t.js was not produced" >&2; exit 1; }
  sed "s|{{SCRIPT}}|$t.js|" "$root/web/shell.html" > "$build/$t.html"
  if [[ $first == 1 ]]; then cp "$build/$t.html" "$build/index.html"; first=0; fi
  echo "$build/$t.html"
done
