# Shared by the scripts of bench/ beside scripts/lib.sh, which it brings in: the micro benchmarks,
# the variants of the program, callgrind's counts and the long answers. Sourced, not run.

source "$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/scripts/lib.sh"

# Builds the Google Benchmark programs of bench/, optimised, in build-bench/.
build_micro_benchmarks() {
    ensure_packages libbenchmark-dev
    build_into "$repo_root/build-bench" -DCMAKE_BUILD_TYPE=Release -DTARVELLE_TESTS=OFF \
        -DTARVELLE_BENCH=ON
}

# Builds the Google Benchmark programs and runs the one named first with the rest of the
# arguments. Without arguments each benchmark runs five times, interleaved at random with the
# others so that a slow spell of the machine does not fall on one candidate, and only the
# aggregates are shown.
run_micro_benchmark() {
    local program=$1
    shift
    build_micro_benchmarks
    [ $# -gt 0 ] || set -- --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true \
        --benchmark_report_aggregates_only=true
    "$repo_root/build-bench/bench/$program" "$@"
}

# Copies the working tree, uncommitted changes included but no build folders, into TREE, to build
# variants of the program there.
copy_tree() {
    local tree=$1
    rm -rf "$tree"
    mkdir -p "$tree"
    tar -C "$repo_root" --exclude='./build*' --exclude=./.git --exclude=./.cache -cf - . |
        tar -C "$tree" -xf -
}

# apply_in_copy TREE [-R] PATCH: applies PATCH to the copy in TREE with git apply, or with -R takes
# it back. Fails when the patch does not apply exactly, as git apply takes it, without fuzz; its
# words are then in TREE.log.
apply_in_copy() {
    local tree
    tree=$(realpath "$1")
    shift
    # TREE lies inside the repository: the ceiling, which git takes only as an absolute path, keeps
    # it from taking the repository's root for the copy's, where it would apply the patch to the
    # paths under TREE only and pass over the rest without a word.
    GIT_CEILING_DIRECTORIES=$(dirname "$tree") git -C "$tree" apply "$@" >"$tree.log" 2>&1
}

# A copy of the working tree in TREE (copy_tree) with PATCH applied (apply_in_copy).
copy_with_patch() {
    copy_tree "$1" && apply_in_copy "$1" "$2"
}

# build_variants TREE PATCH... -- CMAKE_ARGUMENT...: builds in turn the variants of the program that
# the PATCHes make, in one copy of the working tree in TREE, into TREE/build with the CMake
# arguments, and keeps each one's program as TREE/build/NAME, NAME its patch's name. Each variant
# after the first takes the patch before back and its own on in the same copy, so that its build
# compiles again the files the two change and links, not the whole program. The last patch is left
# applied. Fails, naming the patch, when one no longer applies, and when the one before no longer
# comes off (see TREE.log).
build_variants() {
    local tree=$1 patches=() patch_file applied=
    shift
    while [ $# -gt 0 ] && [ "$1" != -- ]; do
        patches+=("$1")
        shift
    done
    [ $# -eq 0 ] || shift
    copy_tree "$tree"
    for patch_file in "${patches[@]}"; do
        if [ -n "$applied" ]; then
            apply_in_copy "$tree" -R "$applied" || return 1
        fi
        apply_in_copy "$tree" "$patch_file" || {
            echo "$(basename "$patch_file" .patch) no longer applies (see $tree.log): remake the" \
                "patch or drop it" >&2
            return 1
        }
        applied=$patch_file
        [ -f "$tree/build/build.ninja" ] || cmake -S "$tree" -B "$tree/build" -G Ninja "$@" >&2 ||
            return 1
        cmake --build "$tree/build" --target tarvelle >&2 || return 1
        cp "$tree/build/src/tarvelle" "$tree/build/$(basename "$patch_file" .patch)"
    done
}

# The instructions that COMMAND... runs in user space, counted by callgrind; its output is dropped,
# its standard input is the caller's. It runs with an empty environment, whose size would otherwise
# move the count of its start with the caller's variables, its locale among them.
instructions() {
    env -i "$(command -v valgrind)" --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 \
        >/dev/null |
        sed -n 's/.*Collected : *\([0-9]*\).*/\1/p'
}

# The instructions per byte of FILE, to three places, of COMMAND... reading it.
instructions_per_byte() {
    local file=$1 bytes
    shift
    bytes=$(stat -c %s "$file")
    instructions "$@" <"$file" | awk -v bytes="$bytes" '{ printf "%.3f", $1 / bytes }'
}

# The UTF-8 of U+3000 and U+00A0 as bytes: bash's \u escapes follow the locale, and under LC_ALL=C
# give the six characters of the escape instead.
ideographic_space=$'\xe3\x80\x80'
no_break_space=$'\xc2\xa0'

# write_answer KIND BYTES ANSWER_TEXT: an answer of KIND (bench/long_answers.sh's header lists
# them) of BYTES bytes, give or take the few that end it or a code point cut at the end, on
# standard output; ANSWER_TEXT is bench/answer_text.c built, which makes the random ones from a
# fixed seed.
write_answer() {
    local kind=$1 bytes=$2 answer_text=$3
    case $kind in
        spaces) { run_of "$bytes" ' ' && printf '7\n'; } ;;
        zeros) { run_of "$bytes" '0' && printf '7\n'; } ;;
        ideographic) { repeated_text "$bytes" "$ideographic_space" && printf '7\n'; } ;;
        nbsp) { repeated_text "$bytes" "$no_break_space" && printf '7\n'; } ;;
        mixed-space) {
            repeated_text "$bytes" "$no_break_space $ideographic_space"$'\t' && printf '7\n'
        } ;;
        ideographic-nbsp) {
            repeated_text "$bytes" "$ideographic_space$no_break_space" && printf '7\n'
        } ;;
        any-space) { "$answer_text" white-space "$bytes" && printf '7\n'; } ;;
        7-any-space) { printf '7' && "$answer_text" white-space $((bytes - 1)) && printf '\n'; } ;;
        nul) { head -c "$bytes" /dev/zero && printf '\n'; } ;;
        nines) { run_of "$bytes" '9' && printf '\n'; } ;;
        letters) run_of "$bytes" 'x' ;;
        invalid) { run_of "$bytes" 'x' && printf '\377\n'; } ;;
        ones) { "$answer_text" ones "$bytes" && printf '\n'; } ;;
        space-tab) { "$answer_text" space-tab "$bytes" && printf '7\n'; } ;;
        prose-invalid) { "$answer_text" prose "$bytes" && printf '\377\n'; } ;;
        short-rejected) repeated_lines "$bytes" '7 x' ;;
        short) repeated_lines "$bytes" $'1\n0\n1\n1' ;;
        *) { "$answer_text" "$kind" "$bytes" && printf '\n'; } ;;
    esac
}

# BYTE repeated BYTES times.
run_of() { head -c "$1" /dev/zero | tr '\0' "$2"; }

# TEXT repeated in whole copies to at most BYTES bytes.
repeated_text() {
    local bytes=$1 text=$2
    local length
    length=$(printf '%s' "$text" | wc -c)
    # yes ends on SIGPIPE once head has its bytes, which pipefail would count as a failure.
    (set +o pipefail && yes "$text" | tr -d '\n' | head -c $((bytes / length * length)))
}

# TEXT and a line feed repeated in whole copies to at most BYTES bytes.
repeated_lines() {
    local bytes=$1 text=$2
    local length
    length=$(($(printf '%s' "$text" | wc -c) + 1))
    (set +o pipefail && yes "$text" | head -c $((bytes / length * length)))
}
