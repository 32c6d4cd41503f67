#!/usr/bin/env bash
# Counts with callgrind the instructions of one conversion to text, each ours against the exact
# fallback alone and against std::to_chars, on the arrays of bench/number_text_bench.cpp (random
# bit patterns, table-like values, values with two decimals), every candidate making a
# std::string. Each figure is a run of 70,000 conversions less one of 4,464 (one pass through an
# array of 65,536 values apart), divided by 65,536, so that start-up and the arrays' making cancel
# out. Where the target has SSE2, ours is counted again with the scalar sixteen-digit store that
# other targets use. Deterministic, unlike the times of bench/number_texts.sh.
# Usage: bench/number_text_instructions.sh (installs valgrind and libbenchmark-dev when missing).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/bench/lib.sh"
ensure_packages valgrind
build_micro_benchmarks
bench="$root/build-bench/bench"

# per_conversion PROGRAM CANDIDATE ARRAY
per_conversion() {
    local long short
    long=$(instructions "$1" --count "$2" "$3" 70000)
    short=$(instructions "$1" --count "$2" "$3" 4464)
    awk -v l="$long" -v s="$short" 'BEGIN { printf "%.1f", (l - s) / 65536 }'
}

programs=("$bench/number_text_bench")
labels=("")
if [ -x "$bench/number_text_bench_scalar_digits" ]; then
    programs+=("$bench/number_text_bench_scalar_digits")
    labels+=(" (scalar digits)")
fi
printf '%-32s %10s %10s %10s\n' "instructions per conversion" random table decimals
for form in shortest fixed; do
    for candidate in ours exact to_chars; do
        for i in "${!programs[@]}"; do
            [ "$candidate" = ours ] || [ "$i" -eq 0 ] || continue
            printf '%-32s' "$form/$candidate${labels[$i]}"
            for array in random table decimals; do
                printf ' %10s' "$(per_conversion "${programs[$i]}" "$form/$candidate" "$array")"
            done
            echo
        done
    done
done
echo "measured at $(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo "no commit")"
