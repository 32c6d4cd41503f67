#!/usr/bin/env bash
# Times the making of one table row, its write(2) not included: nanoseconds per row for zero
# terms, for large real terms and for a repeated term (every row of a table of zero terms but the
# first). The benchmark program, bench/row_bench.cpp, is built optimised in build-bench/ (installs
# libbenchmark-dev when missing). Arguments go to it and replace its default settings (five
# interleaved repetitions, aggregates only).
# Usage: bench/rows.sh [BENCHMARK-ARGUMENTS...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
run_micro_benchmark row_bench "$@"
