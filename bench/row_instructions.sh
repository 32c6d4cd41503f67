#!/usr/bin/env bash
# Counts the instructions a table row costs, with callgrind, against the instructions the floor
# (bench/line_floor.cpp) spends on each of its writes of the same bytes. Timings on a shared
# machine vary from run to run; an instruction count does not, so a change to a row can be judged
# by it to the instruction, and its time then checked with bench/dialogue.sh. Each figure is a long
# run less a short one of the same kind, divided by the rows between them, so that start-up,
# prompts and exit cancel out:
#   real     cycles of 1, 1, 2, 1000: terms up to 2^127, both ends equal (deviation 0);
#   unequal  cycles of 3, 5, 7, 1000: deviation 0.125, so every row has two texts;
#   zero     0, 0, 0 and a long quantity: a repeated term, the text laid out once.
# The floor's count is per write, whatever the row: it only writes, and the instructions that
# read its file and find where its writes end are taken off, as in bench/dialogue.sh.
# Instructions in the kernel are not counted, for the program or the floor.
#
# Each kind of row has a budget, 1 % above its figure when it was last lowered, and the
# script fails when a row costs more: deterministic, as timings are not, so CI runs it. A change
# that makes rows cheaper lowers the budgets with it; one that makes them dearer says why.
# Usage: bench/row_instructions.sh [--real N] [--unequal N] [--zero N]
# (budgets in instructions per row; installs valgrind when missing). Status 1 over a budget.
set -euo pipefail
budget_real=356.5
budget_unequal=549.8
budget_zero=73.4
while [ $# -gt 0 ]; do
    case $1 in
        --real | --unequal | --zero)
            [[ ${2-} =~ ^[0-9]+(\.[0-9]+)?$ ]] || {
                echo "$1 needs a number of instructions per row" >&2
                exit 2
            }
            printf -v "budget_${1#--}" '%s' "$2"
            shift 2
            ;;
        *)
            echo "usage: $0 [--real N] [--unequal N] [--zero N]" >&2
            exit 2
            ;;
    esac
done
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/bench/lib.sh"
ensure_packages valgrind
build="$root/build-bench"
build_into "$build" -DCMAKE_BUILD_TYPE=Release -DTARVELLE_TESTS=OFF
c++ -O2 -std=c++20 -o "$build/line_floor" "$root/bench/line_floor.cpp"
program="$build/src/tarvelle"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The banner's nine lines go out in one write, as the floor must be told.
banner_lines=9

# cycles FILE COUNT TERMS...: COUNT cycles of the given four answers.
cycles() {
    local file=$1 count=$2
    shift 2
    for _ in $(seq "$count"); do printf '%s\n' "$@"; done >"$file"
}

# The floor's instructions for its writes alone: a whole run less a run that only loads the file.
floor_writes() {
    local file=${*: -1}
    echo $(($(instructions "$@") - $(instructions "${@:1:$#-1}" --load-only "$file")))
}

# Table rows have " - " between their columns; no other line does.
rows_in() { grep -c ' - ' "$1" || true; }

over_budget=0

# measure NAME SHORT_INPUT LONG_INPUT BUDGET: instructions per row, the program's and the floor's,
# and whether the program's are within the budget.
measure() {
    local name=$1 short=$2 long=$3 budget=$4 input
    for input in "$short" "$long"; do
        "$program" <"$input" >"$input.out"
    done
    local rows=$(($(rows_in "$long.out") - $(rows_in "$short.out")))
    local writes=$(($(tr -cd '\n' <"$long.out" | wc -c) - $(tr -cd '\n' <"$short.out" | wc -c)))
    local program_count=$(($(instructions "$program" <"$long") - $(instructions "$program" <"$short")))
    local floor=("$build/line_floor" --banner "$banner_lines")
    local floor_count=$(($(floor_writes "${floor[@]}" "$long.out") -
        $(floor_writes "${floor[@]}" "$short.out")))
    awk -v name="$name" -v rows="$rows" -v writes="$writes" -v p="$program_count" \
        -v f="$floor_count" -v budget="$budget" 'BEGIN {
            printf "%-8s %7d rows: %6.1f instructions per row; floor %5.1f per line written\n",
                name, rows, p / rows, f / writes
            fflush()
            if (p / rows > budget) {
                printf "%s rows cost %.1f instructions, over their budget of %s\n",
                    name, p / rows, budget > "/dev/stderr"
                exit 1
            }
        }' || over_budget=1
}

cycles "$work/real_short" 20 1 1 2 1000
cycles "$work/real_long" 200 1 1 2 1000
cycles "$work/unequal_short" 20 3 5 7 1000
cycles "$work/unequal_long" 200 3 5 7 1000
cycles "$work/zero_short" 1 0 0 0 1000
cycles "$work/zero_long" 1 0 0 0 200000
measure real "$work/real_short" "$work/real_long" "$budget_real"
measure unequal "$work/unequal_short" "$work/unequal_long" "$budget_unequal"
measure zero "$work/zero_short" "$work/zero_long" "$budget_zero"
exit "$over_budget"
