#!/usr/bin/env bash
# Kills the game's saving at random moments: after each kill the folder must hold either the
# save that was cut short or the one before it, record by record, and never a damaged file.
set -euo pipefail
probe=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$probe" save "$data" 1 --writer
for value in $(seq 2 60); do
    "$probe" save "$data" "$value" --writer &
    pid=$!
    sleep "0.00$((RANDOM % 10))"
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    read -r exp games first <<<"$("$probe" show "$data" 2>"$data/err")"
    if [ -s "$data/err" ]; then
        echo "after a kill during the save of $value the store reported:"; cat "$data/err"; exit 1
    fi
    for got in "$exp" "$games"; do
        if [ "$got" != "$value" ] && [ "$got" != "$((value - 1))" ]; then
            echo "a kill during the save of $value left $got"; exit 1
        fi
    done
    # The next save starts from what survived, as the next run of the game would.
    [ "$exp $games" = "$value $value" ] || "$probe" save "$data" "$value" --writer
done

echo "59 kills during saves: each left the last save or the one before, never damage"
