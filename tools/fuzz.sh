#!/usr/bin/env bash
# Fuzzes the data-file loaders with libFuzzer (clang 14, AddressSanitizer and
# UndefinedBehaviorSanitizer) in a build of its own.
#
#   tools/fuzz.sh TARGET SECONDS [libFuzzer flags...]   fuzz one target
#   tools/fuzz.sh regressions [TARGET...]               run every kept input once
#   tools/fuzz.sh build                                 build all targets
#   tools/fuzz.sh list                                  name the targets
#
# Targets: scene template asset controller save pointer project physics
# navigation scenelist sound wav. Each starts from tests/fuzz/corpus/TARGET/ (shipped files);
# new interesting inputs go to build/fuzz/corpus/TARGET/, failing ones to
# build/fuzz/artifacts/TARGET/. Keep every failing input as a regression
# case in tests/fuzz/regressions/TARGET/ once it is fixed; until then it
# waits in tests/fuzz/known/TARGET/ (the CI pass does not fuzz that target).
#
# Environment: FUZZ_BUILD (build folder, default build/fuzz), FUZZ_OPT
# (optimisation, default -O1), FUZZ_JOBS (parallel compile jobs, default 6),
# FUZZ_SKIP_BUILD (set: use the targets as built).
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

targets=(scene template asset controller save pointer project physics navigation scenelist sound wav)
build="$repo/${FUZZ_BUILD:-build/fuzz}"
opt="${FUZZ_OPT:--O1}"
jobs="${FUZZ_JOBS:-6}"

usage() {
  sed -n '5,8p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}

is_target() {
  local t
  for t in "${targets[@]}"; do [ "$t" = "$1" ] && return 0; done
  return 1
}

configure_and_build() {
  # Set by a caller that has built the targets already.
  [ -n "${FUZZ_SKIP_BUILD:-}" ] && return 0
  local launcher=()
  if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  # Several fuzz runs may start at once: one of them builds at a time.
  mkdir -p "$build"
  exec 9>"$build/.build-lock"
  flock 9
  cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Fuzz \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    -DCMAKE_C_FLAGS_FUZZ="$opt -gline-tables-only" -DCMAKE_CXX_FLAGS_FUZZ="$opt -gline-tables-only" \
    -DHUBRUSH_FUZZ=ON -DHUBRUSH_TESTS=OFF -DHUBRUSH_BENCH=OFF "${launcher[@]}" >/dev/null
  cmake --build "$build" -j"$jobs" --target "$@"
  flock -u 9
}

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# A hang is an input that takes longer than this many seconds.
common=(-timeout=1 -rss_limit_mb=2048)

# Every kept input (seed corpus and regressions) of each target, once.
run_regressions() {
  local t dirs status=0
  for t in "$@"; do
    dirs=("$repo/tests/fuzz/corpus/$t")
    [ -d "$repo/tests/fuzz/regressions/$t" ] && dirs+=("$repo/tests/fuzz/regressions/$t")
    local log="$build/logs/regressions-$t.log"
    mkdir -p "$build/logs"
    if "$build/tests/fuzz/fuzz_$t" -runs=0 "${common[@]}" "${dirs[@]}" >"$log" 2>&1; then
      echo "fuzz: $t: kept inputs pass ($(find "${dirs[@]}" -type f | wc -l) files)"
    else
      echo "fuzz: $t: a kept input fails; see $log" >&2
      grep -m 20 -E "contract broken|runtime error|ERROR:|Running:|#[0-9]+ 0x" "$log" | tail -20 >&2 || true
      status=1
    fi
  done
  return $status
}

fuzz_one() {
  local t=$1 seconds=$2
  shift 2
  local work="$build/corpus/$t" artifacts="$build/artifacts/$t/"
  mkdir -p "$work" "$artifacts" "$build/logs"
  local log="$build/logs/fuzz-$t.log"
  echo "fuzz: $t for ${seconds}s (log: $log)"
  # Absolute paths: the harness works in a sandbox folder of its own.
  if "$build/tests/fuzz/fuzz_$t" -max_total_time="$seconds" "${common[@]}" -max_len=65536 \
      -dict="$repo/tests/fuzz/json.dict" -artifact_prefix="$artifacts" -print_final_stats=1 "$@" \
      "$work" "$repo/tests/fuzz/corpus/$t" >"$log" 2>&1; then
    grep -E "^#[0-9]+.*DONE" "$log" | tail -1 | sed "s/^/fuzz: $t: /" || true
    return 0
  fi
  echo "fuzz: $t found a failing input; kept in $artifacts" >&2
  grep -m 20 -E "contract broken|runtime error|ERROR:|SUMMARY|Test unit written|#[0-9]+ 0x" "$log" | tail -20 >&2 || true
  echo "fuzz: reproduce with $build/tests/fuzz/fuzz_$t <input>; keep it in tests/fuzz/regressions/$t/ once fixed" >&2
  return 1
}

[ $# -ge 1 ] || usage
case "$1" in
  list)
    printf '%s\n' "${targets[@]}"
    ;;
  build)
    configure_and_build fuzz_all
    ;;
  regressions)
    shift
    [ $# -eq 0 ] && set -- "${targets[@]}"
    for t in "$@"; do is_target "$t" || { echo "fuzz: no target '$t'" >&2; exit 2; }; done
    configure_and_build fuzz_all >/dev/null
    run_regressions "$@"
    ;;
  *)
    [ $# -ge 2 ] || usage
    is_target "$1" || { echo "fuzz: no target '$1' (tools/fuzz.sh list)" >&2; exit 2; }
    [[ "$2" =~ ^[0-9]+$ ]] || { echo "fuzz: SECONDS must be a whole number" >&2; exit 2; }
    configure_and_build "fuzz_$1" >/dev/null
    fuzz_one "$@"
    ;;
esac
