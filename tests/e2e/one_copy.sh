#!/usr/bin/env bash
# Two copies of the game on one data folder: the second is refused at once, touching nothing,
# while the first plays on; the tool reads the folder meanwhile without changing it, and once
# the first has gone the folder is free again.
# one_copy.sh YATZY YATZY_CLI WORK_FOLDER
set -euo pipefail
yatzy=$1
cli=$2
work=$3
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work/data"
fail() { echo "one_copy: $*"; cat "$work"/*.err 2>/dev/null || true; exit 1; }
listing() { (cd "$work/data" && find . -printf '%p %y %s %i %T@\n' | sort); }

"$yatzy" --headless --script "$here/long_wait.txt" --data-dir "$work/data" \
    --screenshots "$work/shots" >"$work/first.out" 2>"$work/first.err" &
first=$!
trap 'kill -KILL $first 2>/dev/null || true' EXIT
for _ in $(seq 600); do
    [ -f "$work/shots/waiting.png" ] && break
    kill -0 $first 2>/dev/null || fail "the first copy ended before its wait"
    sleep 0.1
done
[ -f "$work/shots/waiting.png" ] || fail "the first copy never reached its wait"
before=$(listing)

set +e
timeout 20 "$yatzy" --headless --script "$here/long_wait.txt" --data-dir "$work/data" \
    --screenshots "$work/shots2" >"$work/second.out" 2>"$work/second.err"
status=$?
set -e
[ "$status" = 1 ] || fail "the second copy exited with $status, expected 1"
grep -q '^yatzy: another copy of the game is using the data folder .*data; close it first$' \
    "$work/second.err" || fail "the second copy did not say why"
[ "$(wc -l <"$work/second.err")" = 1 ] || fail "the second copy said more than one line"
[ ! -e "$work/shots2" ] || fail "the second copy ran its script"
kill -0 $first 2>/dev/null || fail "the first copy ended"

# The tool reads without the lock and writes nothing.
"$cli" save check --data-dir "$work/data" >"$work/check.out" 2>"$work/check.err" ||
    fail "save check failed beside a running game"
"$cli" save dump --data-dir "$work/data" >"$work/dump.out" 2>"$work/dump.err" ||
    fail "save dump failed beside a running game"
[ "$(listing)" = "$before" ] || fail "the data folder changed: $(diff <(echo "$before") <(listing))"

kill -TERM $first
set +e
wait $first
status=$?
set -e
trap - EXIT
[ "$status" != 0 ] || fail "the first copy exited 0 after SIGTERM"

# The folder is free again, and the first copy's last save is there.
printf 'expect-record PlayerData.Gold 777\n' >"$work/after.txt"
timeout 60 "$yatzy" --headless --script "$work/after.txt" --data-dir "$work/data" \
    --screenshots "$work/shots3" >"$work/after.out" 2>"$work/after.err" ||
    fail "a new copy after the first one was refused or lost its gold"
echo "one_copy: the second copy was refused"
