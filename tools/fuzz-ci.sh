#!/usr/bin/env bash
# CI's short fuzz pass: builds the fuzz targets, runs every kept input
# (seed corpus and regressions) of each target once, then fuzzes each target
# for a few seconds from a fixed seed. Unoptimised: CI builds from scratch,
# and the build, not the run, is the long part.
set -euo pipefail
cd "$(dirname "$0")/.."

export FUZZ_BUILD="${FUZZ_BUILD:-build/fuzz-ci}"
export FUZZ_OPT="${FUZZ_OPT:--O0}"
export FUZZ_JOBS="${FUZZ_JOBS:-$(nproc)}"
seconds="${FUZZ_CI_SECONDS:-3}"

bash tools/fuzz.sh build >/dev/null
passed=0
failed=0
for target in $(bash tools/fuzz.sh list); do
  for run in "regressions $target" "$target $seconds -seed=1"; do
    # shellcheck disable=SC2086
    if bash tools/fuzz.sh $run; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
  done
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
