#!/usr/bin/env bash
# A match cut short whose file is then damaged: the next start sets it aside, returns its stake
# and says so in one line (resume_lost.txt).
# resume_lost.sh YATZY WORK_FOLDER SHOTS [more options]
set -euo pipefail
yatzy=$1
work=$2
shots=$3
shift 3
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work/data"
"$yatzy" --headless --script "$here/resume_cut.txt" --data-dir "$work/data" \
    --screenshots "$work/shots" "$@" >"$work/cut.out" 2>&1 || { cat "$work/cut.out"; exit 1; }
match="$work/data/Data/match.json"
[ -f "$match" ] || { echo "resume_lost: the cut match left no match.json"; exit 1; }
head -c 40 "$match" >"$match.part" && mv "$match.part" "$match"
"$yatzy" --headless --script "$here/resume_lost.txt" --data-dir "$work/data" \
    --screenshots "$shots" "$@" >"$work/lost.out" 2>&1 || { cat "$work/lost.out"; exit 1; }
[ -f "$match.damaged" ] || { echo "resume_lost: the damaged file was not kept aside"; exit 1; }
[ ! -e "$match" ] || { echo "resume_lost: the damaged file is still in place"; exit 1; }
echo "a damaged match file was kept aside and its stake returned"
