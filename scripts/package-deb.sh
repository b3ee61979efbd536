#!/usr/bin/env bash
# Builds the desktop game for release (into build-release/, or $RELEASE_BUILD_DIR, without the
# tests) and makes its Debian package there with CPack; prints the package's path.
#   scripts/package-deb.sh        then: sudo apt install ./build-release/cloudacre_*.deb
# JOBS=N caps the parallel compiles (default: every core).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${RELEASE_BUILD_DIR:-$root/build-release}
"$root/scripts/install-deps.sh"
args=()
[[ -f $build/CMakeCache.txt ]] || args+=(-G Ninja)
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF "${args[@]}" >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}"
(cd "$build" && cpack -G DEB >/dev/null)
ls "$build"/cloudacre_*.deb
