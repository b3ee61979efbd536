#!/usr/bin/env bash
# Installs what is missing, builds, and plays Cloudacre in a window. Options go to the game.
# With --web: builds the web version and serves it on http://127.0.0.1:8080 for a browser.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [[ ${1:-} == --web ]]; then
  shift
  "$root/scripts/install-deps.sh" --web
  "$root/scripts/build-web.sh"
  port=${PORT:-8080}
  echo "Cloudacre is served on http://127.0.0.1:$port/ (Ctrl+C stops it)"
  cd "${WEB_BUILD_DIR:-$root/build-web}/site" && exec python3 -m http.server "$port" --bind 127.0.0.1
fi
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
cd "$root"
# A new player starts in the first-run tutorial; --skip-tutorial (passed on) starts past it.
exec "${BUILD_DIR:-$root/build}/cloudacre" "$@"
