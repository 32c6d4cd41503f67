#!/usr/bin/env bash
# Builds the number-text benchmark (optimised, in build-bench) and runs it; extra arguments go
# to the benchmark, for example --benchmark_min_time=1. Prints the ratios at the end.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/scripts/lib.sh"
ensure_packages libbenchmark-dev
build_into "$root/build-bench" -DCMAKE_BUILD_TYPE=Release -DTARVELLE_TESTS=OFF -DTARVELLE_BENCH=ON
"$root/build-bench/bench/number_text_bench" "$@"
