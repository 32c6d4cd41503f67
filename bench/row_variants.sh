#!/usr/bin/env bash
# Re-measures the table of bench/README.md: the instructions of a table row, counted as
# bench/row_instructions.sh counts them, for the program as it is and for each variant in
# bench/variants/, a patch that undoes one shape kept for speed. Each variant is built from a
# copy of the working tree (uncommitted changes included) with its patch applied, in
# build-variants/NAME/, and counted by that copy's bench/row_instructions.sh. A patch that no
# longer applies with git apply, exactly, because the code it changes has moved on, is reported
# and the others go on; the status is then 1.
# Usage: bench/row_variants.sh [NAME...]   (NAME as in bench/variants/NAME.patch; default all)
# Prints, for each, the instructions per row of real, unequal and zero rows and how many more
# than the program as it is, then the commit measured.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/bench/lib.sh"

names=("$@")
if [ ${#names[@]} -eq 0 ]; then
    for file in "$root"/bench/variants/*.patch; do
        names+=("$(basename "$file" .patch)")
    done
fi
for name in "${names[@]}"; do
    [ -f "$root/bench/variants/$name.patch" ] || {
        echo "no variant $name: bench/variants/$name.patch does not exist" >&2
        exit 2
    }
done

commit=$(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo "no commit")
if [ -n "$(git -C "$root" status --porcelain --untracked-files=no 2>/dev/null)" ]; then
    commit+=" with uncommitted changes"
fi

# counts TREE LOG: the instructions per row of TREE's program, real, unequal and zero. The
# budgets are set out of reach, as a variant is meant to cost more.
counts() {
    local tree=$1 log=$2
    "$tree/bench/row_instructions.sh" --real 1000000 --unequal 1000000 --zero 1000000 \
        >"$log" 2>&1 || {
        echo "counting in $tree failed; see $log" >&2
        return 1
    }
    awk '$3 == "rows:" { figure[$1] = $4 }
        END { print figure["real"], figure["unequal"], figure["zero"] }' "$log"
}

mkdir -p "$root/build-variants"
read -r base_real base_unequal base_zero < <(counts "$root" "$root/build-variants/as-it-is.log")
printf '%-34s %-15s %-15s %s\n' "" "real" "unequal" "zero"
printf '%-34s %5s%10s %5s%10s %5s\n' "as it is" "$base_real" "" "$base_unequal" "" "$base_zero"

status=0
for name in "${names[@]}"; do
    tree="$root/build-variants/$name"
    if ! copy_with_patch "$tree" "$root/bench/variants/$name.patch"; then
        printf '%-34s no longer applies (see %s): remake the patch or drop the variant\n' \
            "$name" "$tree.log"
        status=1
        continue
    fi
    read -r real unequal zero < <(counts "$tree" "$tree.log") || {
        status=1
        continue
    }
    awk -v name="$name" -v r="$real" -v u="$unequal" -v z="$zero" -v br="$base_real" \
        -v bu="$base_unequal" -v bz="$base_zero" 'BEGIN {
            printf "%-34s %5.1f (%+6.1f) %5.1f (%+6.1f) %5.1f (%+6.1f)\n",
                name, r, r - br, u, u - bu, z, z - bz
        }'
done
echo "measured at $commit"
exit "$status"
