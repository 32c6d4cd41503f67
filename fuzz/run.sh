#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) into
# build-fuzz/ and runs each for the given number of seconds, printing how many inputs it tried.
# Usage: fuzz/run.sh SECONDS [TARGET...]   targets: number_entry number_text dialogue
#   utf8_blocks (default all)
# New inputs the fuzzer finds go to build-fuzz/corpus/TARGET, failing ones to
# build-fuzz/artifacts/TARGET/; the committed seeds in fuzz/corpus/TARGET are only read.
# Replay one input: build-fuzz/fuzz/TARGET_fuzz FILE
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/scripts/lib.sh"

seconds=${1:?usage: fuzz/run.sh SECONDS [TARGET...]}
shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(number_entry number_text dialogue utf8_blocks)

# Extra libFuzzer flags per target.
options_for() {
    case $1 in
    number_text) echo "-max_len=8" ;;  # the input is exactly one double
    dialogue) echo "-max_len=4096 -timeout=60 -dict=$root/fuzz/dialogue.dict" ;;
    utf8_blocks) echo "-max_len=128 -dict=$root/fuzz/utf8_blocks.dict" ;;
    *) echo "-max_len=512" ;;
    esac
}

ensure_packages cmake ninja-build clang-14 libclang-rt-14-dev
build="$root/build-fuzz"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVELLE_TESTS=OFF -DTARVELLE_SANITIZE=ON \
    -DTARVELLE_FUZZ=ON >&2
cmake --build "$build" --target "${targets[@]/%/_fuzz}" >&2

export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
failed=()
for target in "${targets[@]}"; do
    corpus="$build/corpus/$target"
    artifacts="$build/artifacts/$target/"
    log="$build/$target.log"
    mkdir -p "$corpus" "$artifacts"
    verdict=passed
    # shellcheck disable=SC2046  # the options are separate words
    "$build/fuzz/${target}_fuzz" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$artifacts" $(options_for "$target") \
        "$corpus" "$root/fuzz/corpus/$target" >"$log" 2>&1 || verdict=FAILED
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    echo "fuzz $target: ${runs:-?} executions in ${seconds}s, $verdict"
    if [ "$verdict" = FAILED ]; then
        failed+=("$target")
        tail -n 30 "$log"
        ls "$artifacts"
    fi
done
[ ${#failed[@]} -eq 0 ] || {
    echo "fuzz targets that found a failure: ${failed[*]} (logs in $build/TARGET.log)"
    exit 1
}
