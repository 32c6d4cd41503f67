#!/usr/bin/env bash
# Times the number texts, the shortest and the fixed with two places, against std::to_chars,
# snprintf and their own exact fallbacks alone on the same arrays of doubles and prints the ratios
# at the end. The benchmark program, bench/number_text_bench.cpp, is built optimised in
# build-bench/ (installs libbenchmark-dev when missing). Arguments go to it and replace its
# default settings (five interleaved repetitions, medians compared).
# Usage: bench/number_texts.sh [BENCHMARK-ARGUMENTS...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
run_micro_benchmark number_text_bench "$@"
