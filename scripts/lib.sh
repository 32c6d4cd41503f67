# Shared by the start and test scripts: install what a fresh Debian machine lacks, then build.
# Sourced, not run.

repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Installs the given Debian packages that are not installed yet.
ensure_packages() {
    local missing=()
    local package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing missing packages: ${missing[*]}" >&2
    "${sudo[@]}" apt-get update -qq >&2 &&
        DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}" >&2
}

# What configuring and building the program needs, and what its test suite needs besides.
program_packages=(cmake ninja-build g++)
test_packages=(googletest libgtest-dev libgmock-dev strace groff-base)
# What build_into installs; a script that builds only the program narrows it.
build_packages=("${program_packages[@]}" "${test_packages[@]}")

# Configures and builds into the given folder with any extra CMake arguments.
build_into() {
    local dir=$1
    shift
    ensure_packages "${build_packages[@]}" || return 1
    cmake -S "$repo_root" -B "$dir" -G Ninja "$@" >&2 && cmake --build "$dir" >&2
}

# Exports SOURCE_DATE_EPOCH, the time stamp of everything a reproducible build makes, unless it is
# set already: the last commit's time, or outside a clone the changelog's latest entry's.
export_source_date_epoch() {
    if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
        SOURCE_DATE_EPOCH=$(git -C "$repo_root" log -1 --format=%ct 2>/dev/null ||
            dpkg-parsechangelog -l "$repo_root/packaging/changelog" -STimestamp)
    fi
    export SOURCE_DATE_EPOCH
}

# Builds the Google Benchmark programs of bench/ (optimised, in build-bench/) and runs the one
# named first with the rest of the arguments. Without arguments each benchmark runs five times,
# interleaved at random with the others so that a slow spell of the machine does not fall on one
# candidate, and only the aggregates are shown.
run_micro_benchmark() {
    local program=$1
    shift
    ensure_packages libbenchmark-dev
    build_into "$repo_root/build-bench" -DCMAKE_BUILD_TYPE=Release -DTARVELLE_TESTS=OFF \
        -DTARVELLE_BENCH=ON
    [ $# -gt 0 ] || set -- --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true \
        --benchmark_report_aggregates_only=true
    "$repo_root/build-bench/bench/$program" "$@"
}

# Copies the working tree, uncommitted changes included but no build folders, into TREE and
# applies PATCH there, to build a variant of the program. Fails when the patch no longer applies;
# patch's words are then in TREE.log.
copy_with_patch() {
    local tree=$1 patch_file=$2
    ensure_packages patch
    rm -rf "$tree"
    mkdir -p "$tree"
    tar -C "$repo_root" --exclude='./build*' --exclude=./.git --exclude=./.cache -cf - . |
        tar -C "$tree" -xf -
    patch -d "$tree" -p1 --batch --forward --silent <"$patch_file" >"$tree.log" 2>&1
}
