# Shared by the scripts of bench/ beside scripts/lib.sh, which it brings in: the micro benchmarks
# and the variants of the program. Sourced, not run.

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

# Copies the working tree, uncommitted changes included but no build folders, into TREE and
# applies PATCH there with git apply, to build a variant of the program. Fails when the patch no
# longer applies exactly, as git apply takes it, without fuzz; its words are then in TREE.log.
copy_with_patch() {
    local tree=$1 patch_file=$2
    rm -rf "$tree"
    mkdir -p "$tree"
    tar -C "$repo_root" --exclude='./build*' --exclude=./.git --exclude=./.cache -cf - . |
        tar -C "$tree" -xf -
    # TREE lies inside the repository: the ceiling keeps git from taking the repository's root for
    # the copy's, where it would apply the patch to the paths under TREE only.
    GIT_CEILING_DIRECTORIES=$(dirname "$tree") git -C "$tree" apply "$patch_file" >"$tree.log" 2>&1
}
