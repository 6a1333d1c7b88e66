#!/usr/bin/env bash
# Plays many levels headless with the autoplay bot in one process and fails
# when its resident memory grows past a bound or any error is logged.
#   bash tools/soak.sh              10,000 levels, memory line every 1,000
#   bash tools/soak.sh 300 100      a short run (CI): 300 levels, a line every 100
# Environment: HUBRUSH_EXE (default build/release/app/hubrush),
# SOAK_MAX_GROWTH_MIB (default 16): allowed growth from the first memory line to the last,
# SOAK_LEVEL_TIMEOUT (default 120): game seconds before a level counts as a timeout.
set -euo pipefail
cd "$(dirname "$0")/.."
levels=${1:-10000}
every=${2:-1000}
exe=${HUBRUSH_EXE:-build/release/app/hubrush}
max_growth=${SOAK_MAX_GROWTH_MIB:-16}
timeout=${SOAK_LEVEL_TIMEOUT:-120}
if [ ! -x "$exe" ]; then
  bash tools/setup.sh
  cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DHUBRUSH_TESTS=OFF -DHUBRUSH_BENCH=OFF >/dev/null
  cmake --build build/release -j"$(nproc)" --target hubrush
fi
data=$(mktemp -d)
log=$(mktemp)
trap 'rm -rf "$data" "$log"' EXIT
start=$(date +%s)
set +e
# The level timeout keeps a stalled level from eating the run; it still counts.
"$exe" --headless --autoplay --levels "$levels" --memory-every "$every" --level-timeout "$timeout" --seed 1 --quiet \
  --data-dir "$data" >"$log" 2>&1
rc=$?
set -e
end=$(date +%s)
grep '^memory:' "$log" || true
tail -n 1 "$log"
# An error line is anything the game wrote at error level or as an exception.
errors=$(grep -c -E '\[(error|exception)\]|^hubrush: ' "$log" || true)
first=$(grep '^memory:' "$log" | head -n 1 | awk '{print $5}')
last=$(grep '^memory:' "$log" | tail -n 1 | awk '{print $5}')
echo "soak: $levels levels in $((end - start)) s, exit $rc, rss ${first:-?} -> ${last:-?} MiB, error lines $errors"
if [ "$rc" -ne 0 ] && [ "$rc" -ne 3 ]; then echo "soak: autoplay failed (exit $rc)" >&2; exit 1; fi
if [ "$errors" -ne 0 ]; then echo "soak: error lines in the log" >&2; grep -E '\[(error|exception)\]|^hubrush: ' "$log" | head -n 20 >&2; exit 1; fi
if [ -n "$first" ] && [ -n "$last" ] && awk -v a="$first" -v b="$last" -v m="$max_growth" 'BEGIN { exit !(b - a > m) }'; then
  echo "soak: resident memory grew by more than $max_growth MiB" >&2
  exit 1
fi
echo "soak: passed"
