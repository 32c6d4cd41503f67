#!/usr/bin/env bash
# Builds the row benchmark (optimised, in build-bench) and runs it: nanoseconds per table row,
# its write(2) not included, for zero terms and for large real terms. Without arguments each
# benchmark runs five times, interleaved at random with the others, and the medians are shown;
# arguments replace those settings (they go to the benchmark program).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/scripts/lib.sh"
ensure_packages libbenchmark-dev
build_into "$root/build-bench" -DCMAKE_BUILD_TYPE=Release -DTARVELLE_TESTS=OFF -DTARVELLE_BENCH=ON
[ $# -gt 0 ] || set -- --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true
"$root/build-bench/bench/row_bench" "$@"
