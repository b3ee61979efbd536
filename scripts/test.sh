#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; then builds the tests and the program
# again with AddressSanitizer + UndefinedBehaviorSanitizer and runs them there too (SANITIZE=0
# skips that second pass).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" --browser-tests
"$root/scripts/build.sh"
(
  cd "${BUILD_DIR:-$root/build}"
  ctest --output-on-failure -j "$(nproc)" --timeout 600
)

if [[ "${SANITIZE:-1}" != 0 ]]; then
  # Everything but what draws (the renderer's tests, the window run, the browser test), which
  # needs the GL driver and the browser to be built with the sanitizers too, the benchmarks,
  # which measure speed, and the sound tests, which count every allocation with a malloc of their
  # own that cannot stand beside the sanitizer's. Any finding stops the program that made it, so
  # the test fails.
  asan=${ASAN_BUILD_DIR:-$root/build-asan}
  cmake -S "$root" -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCLOUDACRE_SANITIZE=ON >/dev/null
  cmake --build "$asan" -j "$(nproc)" --target platform_tests framework_tests game_tests level_tests fuzz_tests render_frame_tests cloudacre
  cd "$asan"
  ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1} \
  UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
    ctest --output-on-failure -j "$(nproc)" --timeout 1200 \
      -E '^GlTest\.|_NOT_BUILT$|^window_end_to_end$|^browser_end_to_end$|^bench_|^sound_'
fi
