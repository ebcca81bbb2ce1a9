#!/usr/bin/env bash
# SIGTERM during a long wait and SIGINT during a long drag: each run saves, says it was
# stopped and exits with the signal's status within moments, not when the step would end.
# terminate.sh YATZY WORK_FOLDER
set -euo pipefail
yatzy=$1
work=$2
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work"

# stop SCRIPT MARKER SIGNAL STATUS GOLD
stop() {
    local script=$1 marker=$2 signal=$3 expected=$4 gold=$5
    local data="$work/data-$signal" shots="$work/shots-$signal"
    "$yatzy" --headless --script "$here/$script" --data-dir "$data" --screenshots "$shots" \
        >"$work/$signal.out" 2>"$work/$signal.err" &
    local pid=$!
    for _ in $(seq 600); do
        [ -f "$shots/$marker" ] && break
        kill -0 $pid 2>/dev/null || break
        sleep 0.1
    done
    [ -f "$shots/$marker" ] || { kill -KILL $pid; echo "$script never reached $marker"; cat "$work/$signal.err"; exit 1; }
    sleep 0.5  # well into the step
    kill -"$signal" $pid
    # Far more than the moment it needs, far less than the step's hour.
    local status
    for _ in $(seq 200); do
        kill -0 $pid 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 $pid 2>/dev/null; then
        kill -KILL $pid
        echo "$script: still running 20 s after SIG$signal"
        exit 1
    fi
    set +e
    wait $pid
    status=$?
    set -e
    [ "$status" = "$expected" ] || { echo "$script: exit $status after SIG$signal, expected $expected"; cat "$work/$signal.out" "$work/$signal.err"; exit 1; }
    grep -q "^$script:[0-9]*: terminated by SIG$signal; the game saved and stopped$" "$work/$signal.err" ||
        { echo "$script: no line saying it was terminated"; cat "$work/$signal.err"; exit 1; }
    ! grep -q "steps passed" "$work/$signal.out" || { echo "$script: reported as passed"; exit 1; }
    # What only the last save writes is on disk.
    printf 'expect-record PlayerData.Gold %s\n' "$gold" >"$work/check-$signal.txt"
    timeout 60 "$yatzy" --headless --script "$work/check-$signal.txt" --data-dir "$data" \
        --screenshots "$shots" >/dev/null 2>"$work/check-$signal.err" ||
        { echo "$script: the gold set before SIG$signal was not saved"; cat "$work/check-$signal.err"; exit 1; }
}

stop long_wait.txt waiting.png TERM 143 777
stop long_drag.txt dragging.png INT 130 778
echo "terminate: both runs stopped, saved and failed"
