#!/usr/bin/env bash
# Measures what the game's window costs while nobody touches it: opens it on a virtual display
# (Xvfb, no GPU) in the menu of a player past the tutorial (the hourly gift ready), lets it
# settle, then reads the process's CPU time from /proc over a window of seconds.
# usage: scripts/idle-cpu.sh [--size WxH] [--renderer NAME] [--match] [SECONDS] [GAME]
#   --size WxH       the window's size (default 540x960, the game's own)
#   --renderer NAME  passed to the game (software, opengl, opengles2); default: its own choice
#   --match          in a match instead, one roll in, while the hints glow and pulse
#   defaults: 20 s, build/release/src/backend-sdl/yatzy
set -euo pipefail
cd "$(dirname "$0")/.."
size=540x960
renderer=()
match=0
while [ $# -gt 0 ]; do
    case "$1" in
        --size) size=$2; shift 2 ;;
        --renderer) renderer=(--renderer "$2"); shift 2 ;;
        --match) match=1; shift ;;
        *) break ;;
    esac
done
seconds=${1:-20}
game=${2:-build/release/src/backend-sdl/yatzy}
command -v Xvfb >/dev/null || { echo "Xvfb is needed (apt-get install xvfb)" >&2; exit 1; }
if [ "$match" = 1 ]; then
    command -v xdotool >/dev/null || { echo "--match needs xdotool (apt-get install xdotool)" >&2; exit 1; }
fi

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
SDL_AUDIODRIVER=dummy "$game" --data-dir "$work/data" --size "$size" --developer \
    "${renderer[@]}" 2>"$work/log" &
window=$!

cpu_ticks() { awk '{print $14 + $15}' "/proc/$window/stat"; }
sleep 6  # the splash scene hands over to the menu in about two seconds
kill -0 "$window" 2>/dev/null || { cat "$work/log" >&2; exit 1; }
what="idle menu"
if [ "$match" = 1 ]; then
    # The developer key M starts a match from the menu; Space rolls. The first hint comes 6 s
    # after the roll ends, then the dice to keep glow and pulse.
    id=$(xdotool search --sync --onlyvisible --pid "$window" | head -1)
    xdotool windowfocus --sync "$id" key --window "$id" m
    sleep 4
    xdotool key --window "$id" space
    sleep 9
    what="idle match (hints)"
fi
hz=$(getconf CLK_TCK)
before=$(cpu_ticks)
sleep "$seconds"
after=$(cpu_ticks)
awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" -v what="$what" -v size="$size" \
    -v r="$(printf '%s' "${renderer[1]:-automatic}")" \
    'BEGIN { printf "%s, %s, renderer %s: %.1f %% of one core over %d s\n", what, size, r, 100 * t / hz / s, s }'
