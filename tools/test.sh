#!/usr/bin/env bash
# Sets up the machine, builds the tests with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs them. Window tests need a display:
# when none is set, a private Xvfb is started for the run.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh

build=build/test
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DHUBRUSH_SANITIZE=ON -DHUBRUSH_TESTS=ON -DHUBRUSH_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"

source tools/xvfb.sh
start_xvfb

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# LeakSanitizer's own tracer now and then crashes as a process exits (a
# known fault of the sanitizer runtime, not a leak): tests that failed only
# that way run once more. Any other failure stands.
if ! ctest --test-dir "$build" --output-on-failure -j"$(nproc)" "$@"; then
  crashed=$(python3 tools/sanitizer_crashes.py "$build")
  if [ -z "$crashed" ]; then exit 1; fi
  echo "Only the sanitizer's tracer crashed, in: $crashed"
  echo "Running those tests once more."
  ctest --test-dir "$build" --output-on-failure --rerun-failed
fi
if [ $# -eq 0 ]; then bash tools/fuzz-ci.sh; fi  # the short fuzz pass; skipped when ctest is given a selection
