#!/usr/bin/env bash
# tools/bench_pairs.sh against two stand-in benchmark programs whose figures
# are known: the differences it prints are the ones they were given, and a
# missing program is refused and a failing one named.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tool="$here/../../../tools/bench_pairs.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A stand-in: writes one run with the given game side, and the given moments
# plus the pair's number (so the pairs differ), where --benchmark_out asks.
fake() {
  cat > "$work/$1" <<SH
#!/usr/bin/env bash
for a in "\$@"; do case "\$a" in --benchmark_out=*) out="\${a#--benchmark_out=}" ;; esac; done
n=\$(ls "\$TMPDIR" | wc -l); touch "\$TMPDIR/run-\$n"
printf '{"benchmarks": [{"name": "BM_Battle/1000/iterations:1", "run_type": "iteration", "game_ns_per_char": %s, "moments_ns_per_char": %s}]}\n' $2 "\$(( $3 + n ))" > "\$out"
SH
  chmod +x "$work/$1"
}
fake before 210 100
fake after 195 90
out=$(PAIR_CORES="0 0" bash "$tool" "$work/before" "$work/after" 3 2>/dev/null)
echo "$out"
grep -q "game_ns_per_char: before 210 / 210 / 210; after 195 / 195 / 195; median difference -15 (after lower in 3 of 3)" <<< "$out"
grep -q "moments_ns_per_char: before 100 / 101 / 102; after 90 / 91 / 92; median difference -10" <<< "$out"
if bash "$tool" "$work/before" "$work/missing" 2>/dev/null; then echo "a missing program was not refused"; exit 1; fi
# A program that fails is named, and nothing is compared.
printf '#!/usr/bin/env bash\necho "no such level" >&2\nexit 3\n' > "$work/failing"
chmod +x "$work/failing"
if failed=$(PAIR_CORES="0 0" bash "$tool" "$work/before" "$work/failing" 1 2>&1); then echo "a failing program was not reported"; exit 1; fi
grep -q "the after build failed in pair 1" <<< "$failed"
grep -q "no such level" <<< "$failed"
echo "bench_pairs test: passed"
