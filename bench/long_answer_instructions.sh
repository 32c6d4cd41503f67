#!/usr/bin/env bash
# Counts with callgrind the instructions per byte of long answers of 4 MiB from a file, of ten of
# bench/long_answers.sh's kinds, each the shape of one path of the answers' kernels:
#   spaces, zeros, nines                       runs of one ASCII byte, the last past the range;
#   ideographic, nbsp                          copies of one multi-byte code point, U+3000 or U+00A0;
#   mixed-space, ideographic-nbsp, any-space   windows of mixed forms: ASCII and multi-byte white
#                                              space in turn, multi-byte forms with no ASCII byte
#                                              among them, every white-space code point at random;
#   prose, mixed                               ASCII text, and UTF-8 of every length.
# They are counted on the program as released and on two variants of bench/variants/answers/,
# without-avx2, which takes the 16-byte SSSE3 kernels where the machine has AVX2 too, and
# portable-only, which takes the portable set, with no vectors, as targets without a vector kernel
# do: the sets of kernels x86-64 machines run, and the code of the others. Times of long answers
# vary from run to run on a shared machine (bench/README.md, Long answers: the range of each kind's
# turns); an instruction count does not, so a change to the kernels that costs a path a little is
# seen at once. The figures of the AVX2 column are the AVX2 kernels' only on a machine with AVX2,
# as CI's has.
#
# Each kind has a budget on each set, 3 % above its figure when it was last lowered, and the script
# fails when a kind costs more: deterministic, as timings are not, so CI runs it. A change that
# makes answers cheaper lowers the budgets with it; one that makes them dearer says why.
# PROGRAM, SSSE3_PROGRAM and PORTABLE_PROGRAM, when given and not empty, are counted in place of
# the program and the variants built here: builds of another tree, say.
# Usage: bench/long_answer_instructions.sh [PROGRAM [SSSE3_PROGRAM [PORTABLE_PROGRAM]]]
# (installs valgrind when missing). Status 1 over a budget, or when a kind's answer does not begin
# with its first bytes, which the script then does not count.
set -euo pipefail

# The sets of kernels, and the variant that runs each but the first, the program's own.
sets=(AVX2 SSSE3 portable)
variants=("" without-avx2 portable-only)

# Instructions per byte on each set, in the order of `sets`.
budgets='
spaces             0.468   1.046   15.476
zeros              0.253   0.381   5.175
nines              0.318   0.558   7.236
ideographic        0.617   0.615   0.611
nbsp               0.599   0.597   0.592
mixed-space        1.539   4.581   33.433
ideographic-nbsp   1.556   4.596   40.620
any-space          1.555   4.596   36.104
prose              0.528   0.913   1.555
mixed              1.179   2.737   14.046
'

# The first bytes of each kind's answer, in hex, which are those its name says in any locale; those
# of any-space, prose and mixed are bench/answer_text.c's from its fixed seed.
first_bytes='
spaces             20 20 20 20
zeros              30 30 30 30
nines              39 39 39 39
ideographic        e3 80 80 e3 80 80
nbsp               c2 a0 c2 a0
mixed-space        c2 a0 20 e3 80 80 09 c2 a0
ideographic-nbsp   e3 80 80 c2 a0 e3 80 80
any-space          e2 80 82 09 e3 80 80 0c
prose              4f 66 20 66 72 6f 6d 3f
mixed              c2 b2 f0 ab 8e 98 c7 8d
'

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/bench/lib.sh"
ensure_packages valgrind
build="$root/build-bench"
release=(-DCMAKE_BUILD_TYPE=Release -DTARVELLE_TESTS=OFF)
programs=("${1:-}" "${2:-}" "${3:-}")
if [ -z "${programs[0]}" ]; then
    build_into "$build" "${release[@]}"
    programs[0]="$build/src/tarvelle"
fi
tree="$root/build-variants/answers-kernel-sets"
patches=()
for ((i = 1; i < ${#sets[@]}; i++)); do
    [ -n "${programs[$i]}" ] || patches+=("$root/bench/variants/answers/${variants[$i]}.patch")
done
[ ${#patches[@]} -eq 0 ] || build_variants "$tree" "${patches[@]}" -- "${release[@]}"
for ((i = 1; i < ${#sets[@]}; i++)); do
    [ -n "${programs[$i]}" ] || programs[i]="$tree/build/${variants[$i]}"
done
mkdir -p "$build"
cc -O2 -o "$build/answer_text" "$root/bench/answer_text.c"
mib=4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

status=0

# within KIND SET FIGURE BUDGET: whether FIGURE is within BUDGET, saying so where it is not.
within() {
    awk -v kind="$1" -v set="$2" -v figure="$3" -v budget="$4" 'BEGIN {
        if (figure > budget) {
            printf "%s on %s costs %.3f instructions a byte, over its budget of %.3f\n",
                kind, set, figure, budget > "/dev/stderr"
            exit 1
        }
    }'
}

# begins_as KIND FILE: whether FILE begins with KIND's first bytes, saying so where it does not.
begins_as() {
    local expected actual
    expected=$(awk -v kind="$1" '$1 == kind { $1 = ""; print substr($0, 2) }' <<<"$first_bytes")
    [ -n "$expected" ] || {
        echo "$1 has no first bytes in the table" >&2
        return 1
    }
    actual=$(head -c "$(wc -w <<<"$expected")" "$2" | od -An -v -tx1 | xargs)
    [ "$actual" = "$expected" ] || {
        echo "the answer of $1 begins with ${actual:-nothing}, not $expected" >&2
        return 1
    }
}

echo "answers of $mib MiB from a file; instructions per byte, by callgrind, and their budgets"
printf '%-17s' kind
for set in "${sets[@]}"; do
    printf ' %8s %8s' "$set" budget
done
printf '\n'
while read -r kind row; do
    [ -n "$kind" ] || continue
    read -r -a kind_budgets <<<"$row"
    [ ${#kind_budgets[@]} -eq ${#sets[@]} ] || {
        echo "$kind has ${#kind_budgets[@]} budgets in the table, not ${#sets[@]}" >&2
        status=1
        continue
    }
    write_answer "$kind" $((mib * 1024 * 1024)) "$build/answer_text" >"$work/answer"
    begins_as "$kind" "$work/answer" || {
        status=1
        continue
    }
    printf '%-17s' "$kind"
    for i in "${!sets[@]}"; do
        figure=$(instructions_per_byte "$work/answer" "${programs[$i]}")
        printf ' %8s %8s' "$figure" "${kind_budgets[$i]}"
        within "$kind" "${sets[$i]}" "$figure" "${kind_budgets[$i]}" || status=1
    done
    printf '\n'
done <<<"$budgets"
echo "measured at $(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo "no commit")"
exit "$status"
