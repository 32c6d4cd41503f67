#!/usr/bin/env bash
# Measures whole dialogues against floors built here, and prints the figures:
#   rows     a piped session 0, 0, 0, N against a program writing the same bytes with one
#            write(2) per line, to /dev/null and into a pipe;
#   cycles   many cycles of 1, 1, 2, 1000 (181 rows each): time per cycle and per row;
#   memory   peak resident memory of 10^6 rows and of 10^5 cycles against one short cycle;
#   calls    the read(2) and write(2) counts of a small session, where strace can trace.
# Usage: bench/dialogue.sh [ROWS] (default 3000000). Status 0 whatever the figures.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/scripts/lib.sh"
rows=${1:-3000000}
build="$root/build-bench"
build_into "$build" -DCMAKE_BUILD_TYPE=Release -DTARVELLE_TESTS=OFF
c++ -O2 -std=c++20 -o "$build/line_floor" "$root/bench/line_floor.cpp"
c++ -O2 -std=c++20 -o "$build/measure" "$root/bench/measure.cpp"
program="$build/src/tarvelle"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Best of five wall-clock seconds of a shell command.
best_time() {
    local best="" t
    for _ in 1 2 3 4 5; do
        t=$("$build/measure" "$1" | cut -d' ' -f1)
        best=$(awk -v a="$t" -v b="${best:-$t}" 'BEGIN { print (a < b) ? a : b }')
    done
    echo "$best"
}
peak_kib() { "$build/measure" "$1" | cut -d' ' -f2; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }

printf '0\n0\n0\n%s\n' "$rows" >"$work/rows.in"
"$program" <"$work/rows.in" >"$work/rows.out"
echo "rows: $rows rows, $(wc -c <"$work/rows.out") bytes"
# The two programs take turns, five times each, so that a slow spell of the machine is not
# charged to one of them alone; the best time of each counts.
best_of_turns() {
    local ours="" floor="" t
    for _ in 1 2 3 4 5; do
        t=$("$build/measure" "$1" | cut -d' ' -f1)
        ours=$(awk -v a="$t" -v b="${ours:-$t}" 'BEGIN { print (a < b) ? a : b }')
        t=$("$build/measure" "$2" | cut -d' ' -f1)
        floor=$(awk -v a="$t" -v b="${floor:-$t}" 'BEGIN { print (a < b) ? a : b }')
    done
    echo "$ours $floor"
}
for sink in "> /dev/null" "| cat > /dev/null"; do
    read -r ours floor < <(best_of_turns "'$program' < '$work/rows.in' $sink" \
        "'$build/line_floor' '$work/rows.out' $sink")
    echo "  $sink: tarvelle ${ours}s, floor ${floor}s, ratio $(ratio "$ours" "$floor")"
done

cycles=20000
repeat_cycle() { awk -v n="$1" -v c="$2" 'BEGIN { for (i = 0; i < n; i++) printf "%s", c }'; }
repeat_cycle "$cycles" $'1\n1\n2\n1000\n' >"$work/cycles.in"
seconds=$(best_time "'$program' < '$work/cycles.in' > /dev/null")
echo "cycles: $cycles cycles of 1, 1, 2, 1000 in ${seconds}s:" \
    "$(awk -v s="$seconds" -v c="$cycles" 'BEGIN { printf "%.2f us per cycle, %.1f ns per row", s / c * 1e6, s / (c * 181) * 1e9 }')"

printf '1\n1\n2\n3\n' >"$work/short.in"
repeat_cycle 100000 $'1\n1\n2\n3\n' >"$work/many.in"
printf '0\n0\n0\n1000000\n' >"$work/million.in"
short=$(peak_kib "'$program' < '$work/short.in' > /dev/null")
million=$(peak_kib "'$program' < '$work/million.in' > /dev/null")
many=$(peak_kib "'$program' < '$work/many.in' > /dev/null")
echo "memory: one short cycle ${short} KiB; 10^6 rows ${million} KiB (ratio $(ratio "$million" "$short"));" \
    "10^5 cycles ${many} KiB (ratio $(ratio "$many" "$short"))"

if command -v strace >/dev/null && strace -o /dev/null true 2>/dev/null; then
    printf '1\n1\n2\n3\nx\n3\n5\n7\n2\n' >"$work/small.in"
    strace -o "$work/trace" -e trace=read,write "$program" <"$work/small.in" >"$work/small.out"
    lines=$(tr -cd '\n' <"$work/small.out" | wc -c)
    prompts=$(grep -o 'fib: \|quantity  : ' "$work/small.out" | wc -l)
    echo "calls: a session of $(wc -c <"$work/small.in") input bytes; output: $lines line feeds" \
        "(the banner's 9 in one write), $prompts prompts"
    echo "  read(0): $(grep -c '^read(0,' "$work/trace"), write(1): $(grep -c '^write(1,' "$work/trace")"
    echo "  strace -c, the loader's reads of shared libraries included:"
    strace -c -e trace=read,write "$program" <"$work/small.in" 2>&1 >/dev/null | sed 's/^/    /'
else
    echo "calls: strace cannot trace here"
fi
