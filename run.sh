#!/usr/bin/env bash
# Installs what is missing, builds the game and plays it. Extra arguments go to the game
# (./run.sh --help lists them).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target hospital
exec build/app/hospital --headless "$@"
