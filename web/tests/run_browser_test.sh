#!/usr/bin/env bash
# The browser test as CTest runs it: builds the web version (incrementally, warnings as errors,
# into build-web/ or $WEB_BUILD_DIR), installs playwright-core from web/package-lock.json when
# web/node_modules does not hold it yet (so a second run needs no network), then plays the site in
# headless Chromium.
#   web/tests/run_browser_test.sh [TEST]   TEST: a file in web/tests/ (default browser_test.mjs):
#   browser_test.mjs (playing the page), install_test.mjs (the page as an app), robustness_test.mjs
#   (storage that fails, a stalled page), away_test.mjs (the time away)
# Screenshots land in the web build dir.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
web_build=${WEB_BUILD_DIR:-$root/build-web}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

echo "== building the web version into $web_build"
start=$SECONDS
mkdir -p "$web_build"
log=$web_build/build-web.log
WERROR=1 WEB_BUILD_DIR=$web_build "$root/scripts/build-web.sh" > "$log" 2>&1 || {
  tail -40 "$log"; echo "browser test: the web build failed (full log: $log)"; exit 1; }
echo "   built in $((SECONDS - start)) s"

cd "$root/web"
want=$(node -p "require('./package-lock.json').packages['node_modules/playwright-core'].version")
have=$(node -p "try { require('./node_modules/playwright-core/package.json').version } catch { '' }")
if [[ $have != "$want" ]]; then
  echo "== npm ci (playwright-core $want; no browser is downloaded)"
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --prefer-offline
fi

echo "== playing the site in headless Chromium"
exec node "$root/web/tests/${1:-browser_test.mjs}" "$web_build/site" "$web_build"
