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

xvfb_pid=""
if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null; then
  display=":$((90 + RANDOM % 100))"
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY="$display"
  for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X${display#:}" ] && break
    sleep 0.1
  done
fi
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" "$@"
