#!/usr/bin/env bash
# Installs what is missing, builds the game and the stand-in of the maker's service, starts the
# stand-in on a free loopback port and plays the game against it: in a window where a display
# exists; otherwise a road played headless, whose scenes loaded and popups shown are printed:
#   - the first-run road (fresh settings), scripted by assets/road/first_run.input, and then from
#     the lobby a cure and then the side game the lobby offers to their ends, scripted by
#     assets/road/lobby.input, with the experience earned;
#   - with --settings naming a store that exists, a later run on it, without touches;
#   - with --scene, that scene, without touches.
# A --screenshot run draws one frame offscreen, on a fresh device unless told otherwise.
# --demo [NAME] plays a play script of assets/road/ (the cure's unless named) in a window at real
# speed, on a fresh device, for whoever watches.
# Extra arguments go to the game (./run.sh --help lists them).
# HOSPITAL_BUILD names a build folder that is already built: nothing is installed or built then
# (the tests run this script on their own build).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
build="${HOSPITAL_BUILD:-build}"
if [ -z "${HOSPITAL_BUILD:-}" ]; then
    tools/install-deps.sh
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build -j"$(nproc)" --target hospital service_standin hospital_roads
fi
# The road from the lobby after the first run, and the cure the demo plays unless told another.
from_lobby=lobby
cure=cold

if [ "${1:-}" = --demo ]; then
    shift
    demo="$cure"
    if [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; then
        demo="$1"
        shift
    fi
    exec "$build/app/hospital_roads" --demo "$demo" -- "$@"
fi

for arg in "$@"; do
    case "$arg" in
        -h | --help | --check-assets) exec "$build/app/hospital" "$@" ;;
    esac
done

scratch="$(mktemp -d)"
coproc STANDIN { exec "$build/devtools/service_standin/service_standin" --port 0 --data assets/service; }
standin_pid=$STANDIN_PID
trap 'kill "$standin_pid" 2>/dev/null || true; rm -rf "$scratch"' EXIT
read -r word port <&"${STANDIN[0]}" || true
if [ "${word:-}" != port ]; then
    echo "run.sh: the service stand-in did not start" >&2
    exit 1
fi
game=("$build/app/hospital" --service "http://127.0.0.1:$port")

has() {
    local want="$1" arg
    shift
    for arg in "$@"; do [ "$arg" = "$want" ] || [ "${arg%%=*}" = "$want" ] && return 0; done
    return 1
}
# The value given to an option, as "--name VALUE" or "--name=VALUE" (the last one wins).
value_of() {
    local want="$1" value="" next=0 arg
    shift
    for arg in "$@"; do
        if [ "$next" = 1 ]; then
            value="$arg"
            next=0
        elif [ "$arg" = "$want" ]; then
            next=1
        elif [ "${arg%%=*}" = "$want" ]; then
            value="${arg#*=}"
        fi
    done
    printf '%s' "$value"
}
# A device of its own for a run that starts from nothing: fresh settings and language packs.
fresh_device() {
    has --settings "$@" || game+=(--settings "$scratch/settings.db")
    has --device-store "$@" || game+=(--device-store "$scratch/packs")
    has --language "$@" || game+=(--language english)
}

road=""  # what a headless road says it plays; none: the run prints what it prints
if has --screenshot "$@"; then
    fresh_device "$@"
elif [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && ! has --window "$@"; then
    has --headless "$@" || game+=(--headless)
    if ! has --input "$@"; then
        settings="$(value_of --settings "$@")"
        if has --scene "$@"; then
            road="No display: playing $(value_of --scene "$@") headless, without touches."
        elif [ -n "$settings" ] && [ -e "$settings" ]; then
            road="No display: a later run on the settings in $settings, headless, without touches."
        else
            road="No display: playing the first-run road headless (assets/road/first_run.input), then from the lobby a cure and a side game (assets/road/$from_lobby.input)."
            fresh_device "$@"
            echo "$road"
            # Each script's road as it is played, and what the device earned.
            "$build/app/hospital_roads" --road first_run "$from_lobby" --service "http://127.0.0.1:$port" \
                --settings "$(value_of --settings "${game[@]}" "$@")" --device-store "$(value_of --device-store "${game[@]}" "$@")" \
                -- "${game[@]:1}" "$@"
            exit
        fi
        has --seconds "$@" || game+=(--seconds 15)
        fresh_device "$@"
    fi
fi
if [ -n "$road" ]; then
    echo "$road"
    # The road itself; the modules' own log stays out of the way.
    "${game[@]}" "$@" 2>&1 | grep --line-buffered -E '^ *[0-9]+\.[0-9]+ s  |^ran |^hospital:'
else
    "${game[@]}" "$@"
fi
