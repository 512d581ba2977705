#!/bin/sh
# Installs dependencies, builds the game and launches it (extra arguments go to the game).
set -eu
cd "$(dirname "$0")/.."
./scripts/build.sh build RelWithDebInfo -- dashfall
exec ./build/dashfall "$@"
