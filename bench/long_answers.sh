#!/usr/bin/env bash
# Measures answers of MIB mebibytes (default 256) fed from a file, of seven kinds:
#   spaces       spaces, then 7             zeros        zeros, then 7
#   ideographic  U+3000, then 7             nul          NUL bytes, then a line feed
#   nines        nines (out of range)       letters      letters, with no line feed at all
#   invalid      letters, then a byte that is not UTF-8, then a line feed
# For each it prints the peak resident memory against that of a short session (one cycle of four
# short answers), and the time against a floor, bench/read_floor.c, which reads the same file
# 8192 bytes at a time and finds its line feeds with memchr. The program and the floor take
# turns, TURNS times (default 5), and the ratio is the median of the turns' own ratios, with its
# range. PROGRAM, when given, is measured instead of the program built here: an older build, say.
# Usage: bench/long_answers.sh [MIB [TURNS [PROGRAM]]]. Status 0 whatever the figures.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/scripts/lib.sh"
mib=${1:-256}
turns=${2:-5}
build="$root/build-bench"
if [ -n "${3:-}" ]; then
    program=$(realpath "$3")
else
    build_into "$build" -DCMAKE_BUILD_TYPE=Release -DTARVELLE_TESTS=OFF
    program="$build/src/tarvelle"
fi
mkdir -p "$build"
c++ -O2 -std=c++20 -o "$build/measure" "$root/bench/measure.cpp"
cc -O2 -o "$build/read_floor" "$root/bench/read_floor.c"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

seconds() { "$build/measure" "$1" | cut -d' ' -f1; }
peak_kib() { "$build/measure" "$1" | cut -d' ' -f2; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

bytes=$((mib * 1024 * 1024))
# BYTE repeated to the answer's length.
run_of() { head -c "$bytes" /dev/zero | tr '\0' "$1"; }

# write_kind KIND: the answer of that kind into $work/answer.
write_kind() {
    case $1 in
        spaces) { run_of ' ' && printf '7\n'; } ;;
        zeros) { run_of '0' && printf '7\n'; } ;;
        # yes ends on SIGPIPE once head has its bytes, which pipefail would count as a failure.
        ideographic) { (set +o pipefail && yes $'\u3000' | tr -d '\n' | head -c $((bytes / 3 * 3))) &&
            printf '7\n'; } ;;
        nul) { head -c "$bytes" /dev/zero && printf '\n'; } ;;
        nines) { run_of '9' && printf '\n'; } ;;
        letters) run_of 'x' ;;
        invalid) { run_of 'x' && printf '\377\n'; } ;;
    esac >"$work/answer"
}

printf '1\n1\n2\n3\n' >"$work/short"
short=$(peak_kib "'$program' < '$work/short' > /dev/null")
echo "answers of $mib MiB from a file; $turns turns; a short session's peak memory: $short KiB"
printf '%-12s %14s %12s %24s %10s %10s\n' kind "peak KiB" "over short" "time ratio (range)" tarvelle floor
for kind in spaces zeros ideographic nul nines letters invalid; do
    write_kind "$kind"
    peak=$(peak_kib "'$program' < '$work/answer' > /dev/null 2>&1 || true")
    : >"$work/turns"
    for _ in $(seq "$turns"); do
        echo "$(seconds "'$program' < '$work/answer' > /dev/null 2>&1 || true")" \
            "$(seconds "'$build/read_floor' < '$work/answer' > /dev/null")" >>"$work/turns"
    done
    ratios=$(awk '{ print $1 / $2 }' "$work/turns")
    printf '%-12s %14s %+11d %9.3f (%.3f-%.3f) %9.4fs %9.4fs\n' "$kind" "$peak" $((peak - short)) \
        "$(median <<<"$ratios")" "$(sort -g <<<"$ratios" | head -n 1)" \
        "$(sort -g <<<"$ratios" | tail -n 1)" "$(awk '{ print $1 }' "$work/turns" | median)" \
        "$(awk '{ print $2 }' "$work/turns" | median)"
done
