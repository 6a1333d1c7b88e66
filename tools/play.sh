#!/usr/bin/env bash
# Sets up the machine, builds the game and plays it. Extra arguments go to
# hubrush (try --help). Without a display it plays headless and says so.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh

build=build/release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DHUBRUSH_TESTS=OFF -DHUBRUSH_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target hubrush
exec "$build/app/hubrush" "$@"
