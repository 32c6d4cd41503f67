#!/usr/bin/env bash
# Measures answers of MIB mebibytes (default 256) fed from a file, of twenty-five kinds. Runs:
#   spaces       spaces, then 7             zeros        zeros, then 7
#   ideographic  U+3000, then 7             nbsp         U+00A0, then 7
#   nul          NUL bytes, then a line feed
#   nines        nines (out of range)       letters      letters, with no line feed at all
#   invalid      letters, then a byte that is not UTF-8, then a line feed
#   ones         "1 " repeated              space-tab    space and tab alternating, then 7
#   mixed-space  U+00A0, space, U+3000 and tab in turn, then 7
#   ideographic-nbsp  U+3000 and U+00A0 in turn, no ASCII byte, then 7
#   any-space    every white-space code point but the line feed at random (bench/answer_text.c),
#                then 7
#   7-any-space  7, then white space as any-space, then a line feed
# and ordinary text, pseudo-random from a fixed seed by bench/answer_text.c, each then a line feed:
#   prose        ASCII words, spaces and punctuation      printable    random printable ASCII
#   csv          numbers between commas                    digits       random digits, out of range
#   cyrillic     words of Cyrillic letters (two bytes each), between spaces
#   cjk          words of CJK ideographs (three bytes each), between spaces
#   gothic       words of Gothic letters (four bytes each), between spaces
#   mixed        valid UTF-8 of every length, one to four bytes, with no line feed among them
#   prose-invalid  prose, then a byte that is not UTF-8, then a line feed
# and many short answer lines, whose few bytes each go through the tests made before any vector
# is loaded, so that what those tests save is not lost among the bytes of one long line:
#   short-rejected  "7 x" on every line, each rejected and asked for again: 7 and x each begin no
#                   run of white space, and all three code points are tested for white space
#   short        cycles of 1, 0, 1 and 1, tables of one row: each answer's first byte begins no
#                run of white space, the 0 is followed by a line feed that begins no run of zeros
# For each it prints the peak resident memory against that of a short session (one cycle of four
# short answers), and the time against a floor, bench/read_floor.c, which reads the same file
# 8192 bytes at a time and finds its line feeds with memchr. A program and the floor take turns,
# TURNS times (default 5), and the ratio is the median of the turns' own ratios, with its range.
# PROGRAM, when given, is measured beside the program built here: an older build, say. With
# --variants, so is each variant in bench/variants/answers/, a patch that undoes a shape kept
# for the speed of answers, long or short, built in turn in one copy of the working tree in
# build-variants/answers/ (build_variants, bench/lib.sh). With --kinds KIND,KIND... only the kinds
# named are measured, in the order given. With --instructions, each program's instructions per byte of the answer are counted by
# callgrind instead, once, which do not vary from run to run (valgrind runs far slower: 8 MiB is
# plenty, and 1 MiB for the short answers, whose bytes take hundreds of times the instructions of a
# run's), beside the floor's.
# Usage: bench/long_answers.sh [--variants] [--instructions] [--kinds KIND,...] [MIB [TURNS [PROGRAM]]].
# Status 0 whatever the figures; 2 for a kind it does not know.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/bench/lib.sh"
all_kinds=(spaces zeros ideographic nbsp nul nines letters invalid ones space-tab mixed-space
    ideographic-nbsp any-space 7-any-space prose printable csv digits cyrillic cjk gothic mixed
    prose-invalid short-rejected short)
variants=false
count_instructions=false
kinds=("${all_kinds[@]}")
while [ $# -gt 0 ]; do
    case $1 in
        --variants) variants=true ;;
        --instructions) count_instructions=true ;;
        --kinds)
            IFS=, read -r -a kinds <<<"${2:-}"
            shift
            ;;
        *) break ;;
    esac
    shift
done
for kind in "${kinds[@]}"; do
    [[ " ${all_kinds[*]} " == *" $kind "* ]] || {
        echo "no kind $kind; the kinds are: ${all_kinds[*]}" >&2
        exit 2
    }
done
[ ${#kinds[@]} -gt 0 ] || {
    echo "--kinds needs a list of kinds, from: ${all_kinds[*]}" >&2
    exit 2
}
mib=${1:-256}
turns=${2:-5}
build="$root/build-bench"
release=(-DCMAKE_BUILD_TYPE=Release -DTARVELLE_TESTS=OFF)
build_into "$build" "${release[@]}"
labels=("as it is")
programs=("$build/src/tarvelle")
if [ -n "${3:-}" ]; then
    labels+=("$3")
    programs+=("$(realpath "$3")")
fi
if $variants; then
    patches=("$root"/bench/variants/answers/*.patch)
    tree="$root/build-variants/answers"
    build_variants "$tree" "${patches[@]}" -- "${release[@]}"
    for patch_file in "${patches[@]}"; do
        labels+=("$(basename "$patch_file" .patch)")
        programs+=("$tree/build/$(basename "$patch_file" .patch)")
    done
fi
c++ -O2 -std=c++20 -o "$build/measure" "$root/bench/measure.cpp"
cc -O2 -o "$build/read_floor" "$root/bench/read_floor.c"
cc -O2 -o "$build/answer_text" "$root/bench/answer_text.c"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
seconds() { "$build/measure" "$1" | cut -d' ' -f1; }
# The peak of PROGRAM alone, reading FILE, the median of TURNS runs: it varies by a few pages
# from run to run with where the program is loaded. Its status, 101 for some kinds, does not
# matter.
peak_kib() {
    for _ in $(seq "$turns"); do
        { "$build/measure" -- "$1" <"$2" || true; } | cut -d" " -f2
    done | median
}

bytes=$((mib * 1024 * 1024))

if $count_instructions; then
    ensure_packages valgrind
    echo "answers of $mib MiB from a file; instructions per byte, by callgrind"
    printf '%-14s %-26s %12s\n' kind program "instr/byte"
    for kind in "${kinds[@]}"; do
        write_answer "$kind" "$bytes" "$build/answer_text" >"$work/answer"
        printf '%-14s %-26s %12s\n' "$kind" floor \
            "$(instructions_per_byte "$work/answer" "$build/read_floor")"
        for i in "${!programs[@]}"; do
            printf '%-14s %-26s %12s\n' "$kind" "${labels[$i]:0:26}" \
                "$(instructions_per_byte "$work/answer" "${programs[$i]}")"
        done
    done
    echo "measured at $(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo "no commit")"
    exit 0
fi

printf '1\n1\n2\n3\n' >"$work/short"
echo "answers of $mib MiB from a file; $turns turns"
printf '%-14s %-26s %10s %8s %23s %9s %9s\n' kind program "peak KiB" "- short" \
    "time ratio (range)" tarvelle floor
for kind in "${kinds[@]}"; do
    write_answer "$kind" "$bytes" "$build/answer_text" >"$work/answer"
    for i in "${!programs[@]}"; do
        program=${programs[$i]}
        short=$(peak_kib "$program" "$work/short")
        peak=$(peak_kib "$program" "$work/answer")
        : >"$work/turns"
        for _ in $(seq "$turns"); do
            echo "$(seconds "'$program' < '$work/answer' > /dev/null 2>&1 || true")" \
                "$(seconds "'$build/read_floor' < '$work/answer' > /dev/null")" >>"$work/turns"
        done
        ratios=$(awk '{ print $1 / $2 }' "$work/turns")
        printf '%-14s %-26s %10s %+8d %9.3f (%.3f-%.3f) %8.4fs %8.4fs\n' "$kind" \
            "${labels[$i]:0:26}" "$peak" $((peak - short)) "$(median <<<"$ratios")" \
            "$(sort -g <<<"$ratios" | head -n 1)" "$(sort -g <<<"$ratios" | tail -n 1)" \
            "$(awk '{ print $1 }' "$work/turns" | median)" "$(awk '{ print $2 }' "$work/turns" | median)"
    done
done
echo "measured at $(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo "no commit")"
