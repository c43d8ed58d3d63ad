#!/usr/bin/env bash
# Builds the fuzz targets with clang (build-fuzz/) and runs each over its seeds (fuzz/seeds/TARGET/),
# then fuzzes it for FUZZ_SECONDS (default 5). A crash, a leak or undefined behaviour fails the run
# (the other targets still run) and keeps the input that caused it in build-fuzz/fuzz/.
#   fuzz/run.sh                  every target
#   fuzz/run.sh scene_file ...   only those named
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
tools/install-deps.sh
seconds="${FUZZ_SECONDS:-5}"
dir=build-fuzz
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHOSPITAL_FUZZ=ON \
    -DHOSPITAL_BENCH=OFF -DHOSPITAL_WERROR=ON "${launcher[@]}" >/dev/null
cmake --build "$dir" -j"${JOBS:-$(nproc)}" --target fuzzers

export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$PWD/.ci/lsan.supp:print_suppressions=0"
[ $# -gt 0 ] && targets=("$@") || mapfile -t targets < <(ls fuzz/seeds)
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failed=()
for target in "${targets[@]}"; do
    mkdir -p "$work/$target"
    start=$SECONDS
    # The first folder takes what fuzzing finds; the seeds stay as they are.
    if "$dir/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
        -artifact_prefix="$dir/fuzz/$target-" "$work/$target" "fuzz/seeds/$target" >"$work/$target.log" 2>&1; then
        echo "fuzz: $target: $(grep -o 'Done [0-9]* runs' "$work/$target.log") in $((SECONDS - start)) s, nothing found"
    else
        tail -n 40 "$work/$target.log"
        echo "fuzz: $target FOUND A FAULT (the input is kept as $dir/fuzz/$target-*)"
        failed+=("$target")
    fi
done
[ ${#failed[@]} -eq 0 ] || { echo "fuzz: faults in ${failed[*]}" >&2; exit 1; }
