#!/usr/bin/env bash
# Builds the number-text benchmark (optimised, in build-bench) and runs it, and prints the
# ratios at the end. Without arguments each benchmark runs five times, interleaved at random
# with the others so that a slow spell of the machine does not fall on one candidate, and the
# medians are compared; arguments replace those settings (they go to the benchmark program).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/scripts/lib.sh"
ensure_packages libbenchmark-dev
build_into "$root/build-bench" -DCMAKE_BUILD_TYPE=Release -DTARVELLE_TESTS=OFF -DTARVELLE_BENCH=ON
[ $# -gt 0 ] || set -- --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true
"$root/build-bench/bench/number_text_bench" "$@"
