#!/usr/bin/env bash
# Builds the benchmarks in release mode and runs them.
#   bash tools/bench.sh                 every program
#   bash tools/bench.sh fighter         the programs whose name contains "fighter"
#   bash tools/bench.sh fighter --benchmark_filter=/1000
# Arguments from the first one starting with "-" go to each program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
only=""
if [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; then only="$1"; shift; fi
build=build/bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DHUBRUSH_TESTS=OFF -DHUBRUSH_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)"
ran=0
for b in "$build"/bench/*_bench; do
  case "$(basename "$b")" in *"$only"*) ;; *) continue ;; esac
  echo "== $(basename "$b")"
  "$b" "$@"
  ran=1
done
[ "$ran" = 1 ] || { echo "bench: no benchmark program matches '$only'" >&2; exit 2; }
