#!/usr/bin/env bash
# Times the number texts against std::to_chars, snprintf and their own exact fallbacks alone on
# the same arrays of doubles and prints the ratios at the end. Arguments go to the benchmark
# program and replace its default settings (five interleaved repetitions, medians compared).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
run_micro_benchmark number_text_bench "$@"
