#!/usr/bin/env bash
# Builds the game optimised and opens its window. Extra arguments go to the game
# (for example --data-dir DIR, --size 720x1280). Without a display it plays the scripted
# newcomer's tour (tests/e2e/tour.txt) windowless with the same arguments and leaves its
# screenshots under build/release/tour/.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

install_packages "${YATZY_BUILD_PACKAGES[@]}" libbenchmark-dev
step "Configuring the optimised build" build/logs/release-configure.log cmake --preset release
step "Building the game" build/logs/release-build.log \
    cmake --build --preset release -j "$(yatzy_jobs)"

game=build/release/src/backend-sdl/yatzy
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: playing the newcomer's tour windowless instead."
    mkdir -p build/release/tour
    data=()
    tour_data=""
    if ! printf '%s\n' "$@" | grep -q -- '^--data-dir'; then
        tour_data=$(mktemp -d)
        data=(--data-dir "$tour_data")
    fi
    status=0
    "$game" --headless --script tests/e2e/tour.txt --screenshots build/release/tour \
        "${data[@]}" "$@" || status=$?
    [ -n "$tour_data" ] && rm -rf "$tour_data"
    [ $status -eq 0 ] && echo "Screenshots: build/release/tour/"
    exit $status
fi
exec "$game" "$@"
