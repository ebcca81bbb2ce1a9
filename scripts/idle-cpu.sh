#!/usr/bin/env bash
# Measures what the game's window costs while nobody touches it: opens it on a virtual display
# (Xvfb, no GPU) in the menu of a player past the tutorial, lets it settle, then reads the
# process's CPU time from /proc over a window of seconds.
# usage: scripts/idle-cpu.sh [SECONDS] [GAME]   (defaults: 20, build/release/src/backend-sdl/yatzy)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
game=${2:-build/release/src/backend-sdl/yatzy}
command -v Xvfb >/dev/null || { echo "Xvfb is needed (apt-get install xvfb)" >&2; exit 1; }

work=$(mktemp -d)
xvfb=""
window=""
cleanup() {
    [ -n "$window" ] && kill "$window" 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# A player past the tutorial, so the window opens in the menu.
cat >"$work/to_menu.txt" <<'SCRIPT'
set PlayerData.TutorialCompleted true
wait-until-scene 1_Menu 10
SCRIPT
"$game" --headless --script "$work/to_menu.txt" --data-dir "$work/data" >/dev/null

Xvfb -displayfd 3 -screen 0 1080x1920x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
unset SDL_VIDEODRIVER
SDL_AUDIODRIVER=dummy "$game" --data-dir "$work/data" 2>"$work/log" &
window=$!

cpu_ticks() { awk '{print $14 + $15}' "/proc/$window/stat"; }
sleep 6  # the splash scene hands over to the menu in about two seconds
kill -0 "$window" 2>/dev/null || { cat "$work/log" >&2; exit 1; }
hz=$(getconf CLK_TCK)
before=$(cpu_ticks)
sleep "$seconds"
after=$(cpu_ticks)
awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" \
    'BEGIN { printf "idle menu: %.1f %% of one core over %d s\n", 100 * t / hz / s, s }'
