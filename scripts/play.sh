#!/usr/bin/env bash
# Builds the game optimised and opens its window. Extra arguments go to the game
# (for example --data-dir DIR, --size 720x1280). Without a display it plays the scripted
# first-start tour windowless and leaves its screenshots under build/release/tour/.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

install_packages "${YATZY_BUILD_PACKAGES[@]}" libbenchmark-dev
cmake --preset release >/dev/null
cmake --build --preset release -j "$(yatzy_jobs)"

game=build/release/src/backend-sdl/yatzy
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: playing the first-start tour windowless instead."
    mkdir -p build/release/tour
    tour_data=$(mktemp -d)
    "$game" --headless --script tests/e2e/first_start.txt --data-dir "$tour_data" \
        --screenshots build/release/tour
    rm -rf "$tour_data"
    echo "Screenshots: build/release/tour/"
    exit 0
fi
exec "$game" "$@"
