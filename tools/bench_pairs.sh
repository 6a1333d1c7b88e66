#!/usr/bin/env bash
# Compares two builds of a benchmark program on a shared, noisy machine: the
# two run side by side, each on a core of its own and with its own temporary
# directory, so that a slower or faster minute meets both; the cores swap
# every other pair. Prints, per counter, both builds' figures and the median
# of the differences (after - before) over the pairs.
#   bash tools/bench_pairs.sh BEFORE AFTER                      6 pairs of battle_bench at N = 1,000
#   bash tools/bench_pairs.sh BEFORE AFTER 10 'BM_Battle/500/'  10 pairs at N = 500
# BEFORE and AFTER are benchmark executables (copies of build/bench/bench/*_bench
# from the two trees). Environment: PAIR_CORES (default: the second and the
# last core): the two cores; PAIR_COUNTERS: the counters compared (default:
# the battle's game-side ones).
set -euo pipefail
[ $# -ge 2 ] || { sed -n '2,12p' "$0" >&2; exit 2; }
before=$1
after=$2
pairs=${3:-6}
filter=${4:-BM_Battle/1000/}
cores=$(nproc)
read -r core_a core_b <<< "${PAIR_CORES:-$((cores > 2 ? 1 : 0)) $((cores - 1))}"
[ "$core_a" != "$core_b" ] || echo "bench_pairs: both builds share core $core_a; their figures will be slower" >&2
counters=${PAIR_COUNTERS:-game_ns_per_char moments_ns_per_char end_of_frame_ns_per_char animators_ns_per_char median_ms}
for exe in "$before" "$after"; do
  [ -x "$exe" ] || { echo "bench_pairs: '$exe' is not an executable" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tmp-before" "$work/tmp-after"
for p in $(seq 1 "$pairs"); do
  if [ $((p % 2)) = 1 ]; then cb=$core_a; ca=$core_b; else cb=$core_b; ca=$core_a; fi
  TMPDIR="$work/tmp-before" taskset -c "$cb" "$before" --benchmark_filter="$filter" \
    --benchmark_out="$work/before-$p.json" --benchmark_out_format=json > "$work/before-$p.log" 2>&1 &
  pid_before=$!
  TMPDIR="$work/tmp-after" taskset -c "$ca" "$after" --benchmark_filter="$filter" \
    --benchmark_out="$work/after-$p.json" --benchmark_out_format=json > "$work/after-$p.log" 2>&1 &
  pid_after=$!
  for side in before after; do
    pid_var="pid_$side"
    if ! wait "${!pid_var}" || [ ! -s "$work/$side-$p.json" ]; then
      echo "bench_pairs: the $side build failed in pair $p:" >&2
      tail -5 "$work/$side-$p.log" >&2
      exit 1
    fi
  done
  echo "bench_pairs: pair $p of $pairs done" >&2
done
python3 - "$work" "$pairs" $counters <<'PY'
import json, statistics, sys
work, pairs, counters = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
def read(side, p):
    runs = json.load(open(f"{work}/{side}-{p}.json"))["benchmarks"]
    return {r["name"]: r for r in runs if r.get("run_type", "iteration") == "iteration"}
runs = {side: [read(side, p) for p in range(1, pairs + 1)] for side in ("before", "after")}
for name in runs["before"][0]:
    print(name)
    for c in counters:
        b = [r[name].get(c) for r in runs["before"]]
        a = [r[name].get(c) for r in runs["after"]]
        if None in b or None in a:
            continue
        d = [y - x for x, y in zip(b, a)]
        lower = sum(x < 0 for x in d)
        print(f"  {c}: before {' / '.join(f'{x:.4g}' for x in b)}; after {' / '.join(f'{x:.4g}' for x in a)}; "
              f"median difference {statistics.median(d):+.4g} (after lower in {lower} of {pairs})")
PY
