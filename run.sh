#!/usr/bin/env bash
# Installs what is missing, builds the game and the stand-in of the maker's service, starts the
# stand-in on a free loopback port and plays the game against it: in a window where a display
# exists; otherwise the headless road, a first run (fresh settings) scripted by
# assets/road/first_run.input that prints every scene loaded and every popup shown.
# Extra arguments go to the game (./run.sh --help lists them).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target hospital service_standin

for arg in "$@"; do
    case "$arg" in
        -h | --help | --check-assets) exec build/app/hospital "$@" ;;
    esac
done

scratch="$(mktemp -d)"
coproc STANDIN { exec build/devtools/service_standin/service_standin --port 0 --data assets/service; }
standin_pid=$STANDIN_PID
trap 'kill "$standin_pid" 2>/dev/null || true; rm -rf "$scratch"' EXIT
read -r word port <&"${STANDIN[0]}" || true
if [ "${word:-}" != port ]; then
    echo "run.sh: the service stand-in did not start" >&2
    exit 1
fi
game=(build/app/hospital --service "http://127.0.0.1:$port")

has() {
    local want="$1" arg
    shift
    for arg in "$@"; do [ "$arg" = "$want" ] || [ "${arg%%=*}" = "$want" ] && return 0; done
    return 1
}
road=0
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && ! has --window "$@" && ! has --screenshot "$@"; then
    has --headless "$@" || game+=(--headless)
    if ! has --scene "$@" && ! has --input "$@"; then
        road=1
        game+=(--input assets/road/first_run.input)
        has --seconds "$@" || game+=(--seconds 15)
        has --settings "$@" || game+=(--settings "$scratch/settings.db")
        has --device-store "$@" || game+=(--device-store "$scratch/packs")
        has --language "$@" || game+=(--language english)
    fi
fi
if [ "$road" = 1 ]; then
    echo "No display: playing the first-run road headless (assets/road/first_run.input)."
    # The road itself; the modules' own log stays out of the way.
    "${game[@]}" "$@" 2>&1 | grep --line-buffered -E '^ *[0-9]+\.[0-9]+ s  |^ran |^hospital:'
else
    "${game[@]}" "$@"
fi
