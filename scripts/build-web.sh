#!/usr/bin/env bash
# Builds the web version with emscripten into build-web/ (or $WEB_BUILD_DIR) and lays out the site to
# serve in build-web/site/: index.html (our shell page) with cloudacre.js, .wasm and .data, the web
# app manifest with its icons, and the service worker (sw.js) that keeps this build for offline play.
#   scripts/build-web.sh [TARGET...]   default: cloudacre. Other targets (render_demo) get
#                                      site/<target>.html; the first target is also index.html.
# Incremental: configures once, then ninja rebuilds only what changed (ccache helps when present).
# JOBS=N caps the parallel compiles (default: every core). WERROR=1 treats compiler warnings as
# errors (the browser test builds this way); a build dir keeps that once it has been asked for.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${WEB_BUILD_DIR:-$root/build-web}
site=$build/site
# Debian's emscripten needs its node modules on the path.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
command -v emcmake >/dev/null || { echo "build-web: emscripten is not installed (apt-get install emscripten)" >&2; exit 2; }
werror=OFF
[[ ${WERROR:-0} == 1 ]] && werror=ON
if [[ ! -f $build/CMakeCache.txt || ! -f $build/build.ninja ]]; then
  # (Debian's clang 14 warns on every coroutine that <experimental/coroutine> will go away.)
  emcmake cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-Release} \
    -DCMAKE_CXX_FLAGS=-Wno-deprecated-experimental-coroutine -DCLOUDACRE_WERROR=$werror >/dev/null
elif [[ $werror == ON ]] && ! grep -q '^CLOUDACRE_WERROR:BOOL=ON$' "$build/CMakeCache.txt"; then
  cmake -S "$root" -B "$build" -DCLOUDACRE_WERROR=ON >/dev/null
fi
# Header-only nlohmann-json comes in through the build's own include folder (never /usr/include,
# whose C headers would clash with emscripten's).
json=/usr/include/nlohmann
[[ -f $json/json.hpp ]] || { echo "build-web: $json/json.hpp is missing (apt-get install nlohmann-json3-dev)" >&2; exit 2; }
if [[ ! -f $build/third_party_include/nlohmann/json.hpp || $json/json.hpp -nt $build/third_party_include/nlohmann/json.hpp ]]; then
  mkdir -p "$build/third_party_include"
  rm -rf "$build/third_party_include/nlohmann"
  cp -rp "$json" "$build/third_party_include/nlohmann"
fi
targets=("$@")
[[ ${#targets[@]} -gt 0 ]] || targets=(cloudacre)
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target "${targets[@]}"

mkdir -p "$site"
first=1
for t in "${targets[@]}"; do
  [[ -f $build/$t.js && -f $build/$t.wasm ]] || { echo "build-web: $build/$t.js or .wasm was not produced" >&2; exit 1; }
  for ext in js wasm data; do
    [[ -f $build/$t.$ext ]] && cp -p "$build/$t.$ext" "$site/$t.$ext"
  done
  # The page goes out without its comment lines and indentation (a first visit's every byte counts).
  sed -e "s|{{SCRIPT}}|$t.js|" -e '/^[[:space:]]*\/\//d' -e '/^[[:space:]]*\/\*.*\*\/[[:space:]]*$/d' \
      -e 's/^[[:space:]]*//' "$root/web/shell.html" > "$site/$t.html"
  if [[ $first == 1 ]]; then cp "$site/$t.html" "$site/index.html"; first=0; fi
done
# What makes the page an app a phone can add to its home screen, and play offline.
# (The manifest without its spaces; emscripten brings Python.)
python3 -c 'import json, sys; json.dump(json.load(open(sys.argv[1])), open(sys.argv[2], "w"), separators=(",", ":"))' \
  "$root/web/manifest.webmanifest" "$site/manifest.webmanifest"
mkdir -p "$site/icons"
rm -f "$site"/icons/*.png
for icon in cloudacre-192 cloudacre-512 cloudacre-maskable-192 cloudacre-maskable-512; do
  cp "$root/packaging/icons/$icon.png" "$site/icons/"
done
"$root/scripts/stamp-web-site.sh" "$site" "${targets[0]}" >/dev/null
echo "$site/index.html"
