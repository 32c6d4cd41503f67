#!/usr/bin/env bash
# Times the making of one table row, its write(2) not included: nanoseconds per row for zero
# terms, for large real terms and for a repeated term. Arguments go to the benchmark program and
# replace its default settings (five interleaved repetitions, aggregates only).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
run_micro_benchmark row_bench "$@"
