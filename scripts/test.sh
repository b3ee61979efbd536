#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; then builds the tests and the program
# again with AddressSanitizer + UndefinedBehaviorSanitizer and runs them there too (SANITIZE=0
# skips that second pass). Both builds treat compiler warnings as errors. JOBS=N caps the
# parallel compiles and tests (default: every core).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${JOBS:-$(nproc)}
"$root/scripts/install-deps.sh" --browser-tests
WERROR=1 JOBS=$jobs "$root/scripts/build.sh"

# CMake's default generator (Unix Makefiles) builds too: the steps that write into folders of
# their own (the cut-down fonts, the test fonts, the assets) are built with it once.
make_build=${MAKE_BUILD_DIR:-$root/build-make}
cmake -S "$root" -B "$make_build" -G "Unix Makefiles" >/dev/null
cmake --build "$make_build" -j "$jobs" --target cloudacre_subset_fonts cloudacre_test_fonts cloudacre_assets >/dev/null
echo "test: the font and asset steps build with Unix Makefiles"
# Without GoogleTest and Google Benchmark the game still configures, saying what is left out.
bare=$(mktemp -d)
bare_log=$(cmake -S "$root" -B "$bare" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON 2>&1) ||
  { echo "$bare_log"; echo "test: configuring without GoogleTest failed"; exit 1; }
rm -rf "$bare"
grep "the tests are left out" <<< "$bare_log" || { echo "$bare_log"; echo "test: no line says the tests are left out"; exit 1; }
(
  cd "${BUILD_DIR:-$root/build}"
  ctest --output-on-failure --no-tests=error -j "$jobs" --timeout 600
)

if [[ "${SANITIZE:-1}" != 0 ]]; then
  # Everything but what draws (the renderer's tests, the window run, the browser test), which
  # needs the GL driver and the browser to be built with the sanitizers too, the install and
  # package tests, which check files rather than the program's memory, the sound tests,
  # which count allocations with a malloc of their own (the sanitizer's allocator takes its
  # place), and the benchmarks, which measure speed. None of these is built in this pass. Any
  # finding stops the program that made it, so the test fails.
  asan=${ASAN_BUILD_DIR:-$root/build-asan}
  cmake -S "$root" -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCLOUDACRE_SANITIZE=ON \
    -DCLOUDACRE_WERROR=ON >/dev/null
  cmake --build "$asan" -j "$jobs" --target platform_tests framework_tests game_tests level_tests fuzz_tests render_frame_tests cloudacre
  cd "$asan"
  ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1} \
  UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
    ctest --output-on-failure -j "$jobs" --timeout 1200 \
      -E '^GlTest\.|_NOT_BUILT$|^window_end_to_end$|^browser_|^sound_|^bench_|^install_|^package_'
fi
