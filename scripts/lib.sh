# Shared by the scripts of scripts/, fuzz/run.sh and those of bench/: install what a fresh Debian
# machine lacks, then build. What only bench/ uses is in bench/lib.sh. Sourced, not run.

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

# Runs the tests built in BUILD, then lists any test that skipped beyond SUITE's skips by design
# (native, sanitized or cross), which fails it under CI=true (scripts/check-skips). Both run even
# when a test fails; the status is 1 when either failed.
run_suite() {
    local build=$1 suite=$2 status=0
    ctest --test-dir "$build" --output-on-failure -j "$(nproc)" \
        --output-junit "$build/test-results.xml" || status=1
    "$repo_root/scripts/check-skips" "$suite" "$build/test-results.xml" || status=1
    return "$status"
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
