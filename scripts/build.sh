#!/bin/sh
# Shared by run.sh and test.sh: installs dependencies and configures + builds one tree.
#   build.sh DIR CMAKE_BUILD_TYPE [extra cmake args...] -- [targets...]
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
dir="$1"
type="$2"
shift 2
cmake_args=""
while [ $# -gt 0 ] && [ "$1" != "--" ]; do cmake_args="$cmake_args $1"; shift; done
[ $# -gt 0 ] && shift
JOBS="$(nproc 2>/dev/null || echo 2)"
[ "$JOBS" -gt 8 ] && JOBS=8
# shellcheck disable=SC2086
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE="$type" $cmake_args
targets=""
for t in "$@"; do targets="$targets --target $t"; done
# shellcheck disable=SC2086
cmake --build "$dir" -j "$JOBS" $targets
