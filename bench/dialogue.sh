#!/usr/bin/env bash
# Measures whole dialogues, of the program built optimised in build-bench/, against floors built
# there too, and prints the figures:
#   rows     a piped session 0, 0, 0, ROWS (rows of zero terms), to /dev/null and into a pipe;
#   cycles   about ROWS / 181 cycles of 1, 1, 2, 1000 (181 rows of real terms each), to
#            /dev/null and into a pipe;
#   memory   peak resident memory of 10^6 rows and of 10^5 cycles against one short cycle;
#   calls    the read(2) and write(2) counts of a small session, where strace can trace.
# The floor of a session is bench/line_floor.cpp given the program's own output: it makes the
# same write(2) calls with the same bytes (one per line and per prompt, the banner in one) and
# nothing else. It reads the file and finds where its writes end before it writes; a run with
# --load-only does just that, and its time is taken off the whole run's, so the floor is the
# time of the writes alone (the program's start-up stays charged to the program).
# The program, the floor and the floor's load-only run take turns, TURNS times (default 5), so
# that a slow spell of the machine falls on all three alike. The ratio that counts is the median
# of the turns' own ratios, each taken within one turn; its range is shown beside it. (Ratios of
# best or median times picked from each column apart would pair a fast spell of one with a slow
# spell of another, and the floor's difference of two times makes that worse.)
# Usage: bench/dialogue.sh [ROWS [TURNS]] (defaults 3000000 and 5). Status 0 whatever the figures.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/scripts/lib.sh"
rows=${1:-3000000}
turns=${2:-5}
build="$root/build-bench"
build_into "$build" -DCMAKE_BUILD_TYPE=Release -DTARVELLE_TESTS=OFF
c++ -O2 -std=c++20 -o "$build/line_floor" "$root/bench/line_floor.cpp"
c++ -O2 -std=c++20 -o "$build/measure" "$root/bench/measure.cpp"
program="$build/src/tarvelle"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

seconds() { "$build/measure" "$1" | cut -d' ' -f1; }
peak_kib() { "$build/measure" "$1" | cut -d' ' -f2; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
median() { sort -g "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
best() { sort -g "$1" | head -n 1; }
worst() { sort -g "$1" | tail -n 1; }
three_places() { awk -v x="$1" 'BEGIN { printf "%.3f", x }'; }
# The median of one column of the turns: 1 the program, 2 the floor, 3 the floor's loading.
column_median() {
    awk -v c="$1" '{ print $c }' "$work/turns" >"$work/column"
    median "$work/column"
}

# The banner's nine lines go out in one write.
banner_lines=9

# compare NAME INPUT ROW_COUNT: the program on INPUT against the floor on its output, to
# /dev/null and into a pipe.
compare() {
    local name=$1 input=$2 count=$3 sink
    "$program" <"$input" >"$work/$name.out"
    local floor="'$build/line_floor' --banner $banner_lines"
    echo "$name: $(wc -c <"$work/$name.out") bytes in $(tr -cd '\n' <"$work/$name.out" | wc -c) lines," \
        "$count rows; $turns turns"
    for sink in "> /dev/null" "| cat > /dev/null"; do
        : >"$work/turns"
        for _ in $(seq "$turns"); do
            echo "$(seconds "'$program' < '$input' $sink")" \
                "$(seconds "$floor '$work/$name.out' $sink")" \
                "$(seconds "$floor --load-only '$work/$name.out' $sink")" >>"$work/turns"
        done
        # Each turn's ratio: the program against the floor's writes of the same turn.
        awk '{ print $1 / ($2 - $3) }' "$work/turns" >"$work/ratios"
        local ours whole load writes
        ours=$(column_median 1) whole=$(column_median 2) load=$(column_median 3)
        writes=$(awk -v w="$whole" -v l="$load" 'BEGIN { printf "%.6f", w - l }')
        echo "  $sink: ratio $(three_places "$(median "$work/ratios")") (median of the turns; from" \
            "$(three_places "$(best "$work/ratios")") to $(three_places "$(worst "$work/ratios")"))"
        echo "    medians: tarvelle ${ours}s, floor ${writes}s (${whole}s less ${load}s of loading);" \
            "$(awk -v a="$ours" -v b="$writes" -v n="$count" 'BEGIN { printf "%.0f ns per row above the floor", (a - b) / n * 1e9 }')"
    done
}

repeat_cycle() { awk -v n="$1" -v c="$2" 'BEGIN { for (i = 0; i < n; i++) printf "%s", c }'; }

printf '0\n0\n0\n%s\n' "$rows" >"$work/rows.in"
compare rows "$work/rows.in" "$rows"

cycles=$(((rows + 180) / 181))
repeat_cycle "$cycles" $'1\n1\n2\n1000\n' >"$work/cycles.in"
compare cycles "$work/cycles.in" "$((cycles * 181))"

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
