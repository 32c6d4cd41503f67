#!/usr/bin/env bash
# Measures a whole short run (the banner, the first prompt, then the end of standard input:
# `tarvelle < /dev/null > /dev/null`) against a floor, a C program linked as C programs usually
# are that makes the same two writes with the same bytes and reads standard input to its end. The
# two take turns, RUNS times each; the ratio is the median of the turns' own ratios. The same is
# measured for the program as it is built where the static C library is missing (the C++ runtime
# linked statically, the C library dynamically) and for the program linked wholly dynamically.
# Usage: bench/start_up.sh [RUNS] (default 500). Status 0 whatever the figures.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/scripts/lib.sh"
runs=${1:-500}
build="$root/build-bench"
runtime_only="$root/build-bench-static-runtime"
dynamic="$root/build-bench-dynamic"
build_into "$build" -DCMAKE_BUILD_TYPE=Release -DTARVELLE_TESTS=OFF
# A verdict given in advance stands in for a machine without the static C library.
build_into "$runtime_only" -DCMAKE_BUILD_TYPE=Release -DTARVELLE_TESTS=OFF \
    -DTARVELLE_LINKS_STATIC_PIE=OFF
build_into "$dynamic" -DCMAKE_BUILD_TYPE=Release -DTARVELLE_TESTS=OFF -DTARVELLE_STATIC=OFF
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The floor's bytes are the program's own: everything up to the last line feed is the banner.
"$build/src/tarvelle" </dev/null >"$work/start.out"
total=$(wc -c <"$work/start.out")
prompt_length=$(tail -n 1 "$work/start.out" | wc -c)
c_literal() { od -An -tx1 -v | tr -s ' \n' ' ' | sed 's/ \([0-9a-f][0-9a-f]\)/\\x\1/g; s/^/"/; s/ *$/"/'; }
{
    echo "static const char banner[] = $(head -c $((total - prompt_length)) "$work/start.out" | c_literal);"
    echo "static const char prompt[] = $(tail -c "$prompt_length" "$work/start.out" | c_literal);"
} >"$work/start_bytes.h"
cc -O2 -I"$work" -o "$work/start_floor" "$root/bench/start_floor.c"
cmp <("$work/start_floor" </dev/null) "$work/start.out"
c++ -O2 -std=c++20 -o "$work/start_up" "$root/bench/start_up.cpp"

report() {
    read -r _ ours floor ratio < <("$work/start_up" "$runs" "$2" "$work/start_floor")
    echo "  $1: ${ours} us, floor ${floor} us, ratio $ratio"
}
echo "start-up: median of $runs runs each, taking turns with the floor"
report "as built (static where possible)" "$build/src/tarvelle"
report "without a static C library" "$runtime_only/src/tarvelle"
report "linked dynamically" "$dynamic/src/tarvelle"
