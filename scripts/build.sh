#!/usr/bin/env bash
# Configures and builds the native program and the tests into build/ (or $BUILD_DIR).
# JOBS=N caps the parallel compiles (default: every core); WERROR=1 treats warnings as errors
# (the test command builds this way).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
args=()
[[ ${WERROR:-0} == 1 ]] && args+=(-DCLOUDACRE_WERROR=ON)
# Ninja for a new build dir; one configured before (say by a plain `cmake -S . -B build`, which
# picks Unix Makefiles) keeps its generator.
[[ -f $build/CMakeCache.txt ]] || args+=(-G Ninja)
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} "${args[@]}" >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}"
