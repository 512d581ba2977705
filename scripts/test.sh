#!/bin/sh
# Installs dependencies, builds the game and its tests (normal and sanitizer builds) and
# runs the whole suite. Window tests start their own Xvfb when there is no display.
set -eu
cd "$(dirname "$0")/.."
JOBS="$(nproc 2>/dev/null || echo 2)"
[ "$JOBS" -gt 8 ] && JOBS=8

./scripts/build.sh build RelWithDebInfo
(cd build && ctest --output-on-failure -j "$JOBS" --timeout 600)

./scripts/build.sh build-asan Debug -DDASHFALL_SANITIZE=ON -- dashfall_tests dashfall
# Mesa and SDL keep some allocations until exit; leak reports from them are noise.
(cd build-asan && ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --output-on-failure -j "$JOBS" --timeout 900)

# The loaders' fuzz targets, a few seconds each from the committed corpus (clang only).
if command -v clang++ >/dev/null 2>&1; then
    CC=clang CXX=clang++ ./scripts/build.sh build-fuzz RelWithDebInfo -DDASHFALL_FUZZ=ON -- fuzz_targets
    (cd build-fuzz && ctest -L fuzz --output-on-failure -j 4)
fi
