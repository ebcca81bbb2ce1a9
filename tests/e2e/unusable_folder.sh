#!/usr/bin/env bash
# A data folder the game cannot use (here, a path through a file) is told in one clear line,
# once: not the save store's report at every save, not the preferences' complaints, not the
# lock's. The match still plays.
# unusable_folder.sh YATZY SCRIPT WORK_DIR
set -euo pipefail
yatzy=$1 script=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
touch "$work/a-file"
"$yatzy" --headless --script "$script" --data-dir "$work/a-file/data" >"$work/out.log" 2>"$work/err.log"
# The game's own lines (a sanitizer's summary after the run is not the game's).
lines=$(grep -cE '^(\[[a-z]+\]|yatzy:)' "$work/err.log" || true)
if [ "$lines" -ne 1 ] || ! grep -q "The data folder cannot be used" "$work/err.log"; then
    echo "unusable_folder.sh: expected one line about the data folder, got:" >&2
    cat "$work/err.log" >&2
    exit 1
fi
