#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
#   ./test.sh             warnings as errors, all tests
#   ./test.sh --sanitize  the same under address and undefined-behaviour sanitizers
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
tools/install-deps.sh

mode=plain
[ "${1:-}" = "--sanitize" ] && mode=sanitize
jobs="$(nproc)"

if [ "$mode" = sanitize ]; then
    dir=build-sanitize
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHOSPITAL_WERROR=ON -DHOSPITAL_SANITIZE=ON
    export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=0:strict_string_checks=1"
    export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
    export LSAN_OPTIONS="suppressions=$PWD/.ci/lsan.supp:print_suppressions=0"
    # The offscreen pictures are drawn by the GL driver that compiles no code at run time: the leak
    # checker crashes scanning the thread-local storage of the compiling one ("Tracer caught
    # signal 11" after a screenshot run).
    export GALLIUM_DRIVER=softpipe
else
    dir=build
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHOSPITAL_WERROR=ON
fi
cmake --build "$dir" -j"$jobs"
ctest --test-dir "$dir" --output-on-failure -j"$jobs" --timeout 300
