#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing Cloudacre need, when they are
# missing. Uses sudo when not run as root. Usage: scripts/install-deps.sh [--web] [--browser-tests]
set -euo pipefail

packages=(cmake ninja-build g++ pkg-config ccache
          libgtest-dev libgmock-dev libbenchmark-dev
          nlohmann-json3-dev libsqlite3-dev libglfw3-dev libgles-dev libegl-dev libstb-dev libopenal-dev
          fonts-dejavu-core xvfb xauth libgl1-mesa-dri
          desktop-file-utils appstream dpkg-dev python3 clang-format)
for arg in "$@"; do
  case "$arg" in
    --web) packages+=(emscripten fonttools) ;;
    --browser-tests) packages+=(emscripten fonttools chromium nodejs npm) ;;
    *) echo "install-deps: unknown option $arg" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Node.js may come from another source than Debian; count it as present when node and npm answer.
if command -v node >/dev/null 2>&1 && command -v npm >/dev/null 2>&1; then
  missing=("${missing[@]/nodejs}"); missing=("${missing[@]/npm}")
fi
clean=()
for p in "${missing[@]}"; do [[ -n "$p" ]] && clean+=("$p"); done
if ((${#clean[@]} == 0)); then
  exit 0
fi

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
echo "install-deps: installing ${clean[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${clean[@]}"
