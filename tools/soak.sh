#!/usr/bin/env bash
# Plays many levels headless with the autoplay bot, in batches run side by
# side (one process per batch, each its own seed), and fails when a batch's
# resident memory grows past a bound or any error line appears.
#   bash tools/soak.sh                 10,000 levels: 10 batches of 1,000, a memory line every 100
#   bash tools/soak.sh 12 4 1          a short run (the tests): 1 batch of 12 levels, a line every 4
# Arguments: LEVELS (total), EVERY (levels between memory lines), BATCHES.
# Environment: HUBRUSH_EXE (default build/release/app/hubrush),
# SOAK_MAX_GROWTH_MIB (default 16): allowed growth in one batch from its first memory line to its last,
# SOAK_LEVEL_TIMEOUT (default 120): game seconds before a level counts as a timeout.
set -euo pipefail
cd "$(dirname "$0")/.."
levels=${1:-10000}
every=${2:-100}
batches=${3:-10}
exe=${HUBRUSH_EXE:-build/release/app/hubrush}
max_growth=${SOAK_MAX_GROWTH_MIB:-16}
timeout=${SOAK_LEVEL_TIMEOUT:-120}
if [ ! -x "$exe" ]; then
  bash tools/setup.sh
  cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DHUBRUSH_TESTS=OFF -DHUBRUSH_BENCH=OFF >/dev/null
  cmake --build build/release -j"$(nproc)" --target hubrush
fi
per_batch=$(( (levels + batches - 1) / batches ))
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
start=$(date +%s)
pids=()
for b in $(seq 1 "$batches"); do
  mkdir -p "$work/data-$b"
  # The level timeout keeps a stalled level from eating the run; it still counts.
  "$exe" --headless --autoplay --levels "$per_batch" --memory-every "$every" --level-timeout "$timeout" \
    --seed "$b" --quiet --data-dir "$work/data-$b" >"$work/log-$b" 2>&1 &
  pids+=($!)
done
failed=0
for b in $(seq 1 "$batches"); do
  set +e
  wait "${pids[$((b - 1))]}"
  rc=$?
  set -e
  log="$work/log-$b"
  # An error line is anything the game wrote at error level or as an exception.
  errors=$(grep -c -E '\[(error|exception)\]|^hubrush: ' "$log" || true)
  first=$(grep '^memory:' "$log" | head -n 1 | awk '{print $5}')
  last=$(grep '^memory:' "$log" | tail -n 1 | awk '{print $5}')
  summary=$(grep '^autoplay:' "$log" | tail -n 1 || true)
  echo "soak: batch $b (seed $b): rss ${first:-?} -> ${last:-?} MiB, error lines $errors, exit $rc; ${summary#autoplay: }"
  if [ "$rc" -ne 0 ] && [ "$rc" -ne 3 ]; then echo "soak: batch $b: autoplay failed (exit $rc)" >&2; tail -n 5 "$log" >&2; failed=1; fi
  if [ "$errors" -ne 0 ]; then
    echo "soak: batch $b: error lines in the log" >&2
    grep -E '\[(error|exception)\]|^hubrush: ' "$log" | head -n 20 >&2
    failed=1
  fi
  if [ -n "$first" ] && [ -n "$last" ] && awk -v a="$first" -v b="$last" -v m="$max_growth" 'BEGIN { exit !(b - a > m) }'; then
    echo "soak: batch $b: resident memory grew by more than $max_growth MiB" >&2
    grep '^memory:' "$log" >&2
    failed=1
  fi
done
echo "soak: $levels levels in $batches batches in $(( $(date +%s) - start )) s"
if [ "$failed" -ne 0 ]; then exit 1; fi
echo "soak: passed"
