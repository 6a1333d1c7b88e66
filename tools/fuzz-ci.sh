#!/usr/bin/env bash
# CI's short fuzz pass: builds the fuzz targets, runs every kept input
# (seed corpus and regressions) once, then fuzzes each target for a few
# seconds from a fixed seed. Unoptimised: CI builds from scratch, and the
# build, not the run, is the long part.
set -euo pipefail
cd "$(dirname "$0")/.."

export FUZZ_BUILD="${FUZZ_BUILD:-build/fuzz-ci}"
export FUZZ_OPT="${FUZZ_OPT:--O0}"
export FUZZ_JOBS="${FUZZ_JOBS:-$(nproc)}"
seconds="${FUZZ_CI_SECONDS:-4}"

bash tools/fuzz.sh regressions
for target in $(bash tools/fuzz.sh list); do
  bash tools/fuzz.sh "$target" "$seconds" -seed=1
done
