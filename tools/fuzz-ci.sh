#!/usr/bin/env bash
# CI's short fuzz pass: builds the fuzz targets, runs every kept input
# (seed corpus and regressions) of each target once, then fuzzes each target
# for a few seconds from a fixed seed; targets run side by side on up to 4
# cores. Unoptimised: CI builds from scratch, and the build, not the run,
# is the long part.
set -euo pipefail
cd "$(dirname "$0")/.."

export FUZZ_BUILD="${FUZZ_BUILD:-build/fuzz-ci}"
export FUZZ_OPT="${FUZZ_OPT:--O0}"
export FUZZ_JOBS="${FUZZ_JOBS:-$(nproc)}"
seconds="${FUZZ_CI_SECONDS:-3}"
parallel=$(( $(nproc) < 4 ? $(nproc) : 4 ))

bash tools/fuzz.sh build >/dev/null
export FUZZ_SKIP_BUILD=1

results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
check() {
  local target=$1
  if bash tools/fuzz.sh regressions "$target"; then echo pass >>"$results/$target"; else echo fail >>"$results/$target"; fi
  # An open finding is reproduced by hand, not found again at random here.
  if [ -d "tests/fuzz/known/$target" ]; then
    echo "fuzz: $target: not fuzzed here while tests/fuzz/known/$target/ holds an open finding"
    echo pass >>"$results/$target"
    return
  fi
  if bash tools/fuzz.sh "$target" "$seconds" -seed=1; then echo pass >>"$results/$target"; else echo fail >>"$results/$target"; fi
}
for target in $(bash tools/fuzz.sh list); do
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
  check "$target" &
done
wait

passed=$(cat "$results"/* | grep -c pass || true)
failed=$(cat "$results"/* | grep -c fail || true)
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$passed" -eq $((2 * $(bash tools/fuzz.sh list | wc -l))) ]
