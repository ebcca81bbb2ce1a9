#!/usr/bin/env bash
# `yatzy-cli save check` and `save dump` over a data folder whose record names hold a FIFO, a
# link loop and a folder: each once hung the tool or ended it with an uncaught exception. A link
# to a good record and a record with a renamed member once read as healthy. Each must now be
# reported as damage of that record, quickly, and change nothing on disk.
set -euo pipefail
cli=$1
corpus=$(cd "$(dirname "$0")/../fuzz/corpus" && pwd)
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
mkdir -p "$data/Data"
mkfifo "$data/Data/jkdyrCs.dat"
ln -s as324ok.dat "$data/Data/as324ok.dat"
mkdir "$data/Data/srved45.dat"
printf 'half a save' > "$data/Data/yf45VGl.dat.tmp"
cp "$corpus/minigame.bin" "$data/elsewhere.bin"
ln -s ../elsewhere.bin "$data/Data/ktroTR5.dat"
LC_ALL=C sed 's/IsUsing/IsUsinx/' "$corpus/dice.bin" > "$data/Data/yf45VGl.dat"

set +e
out=$(timeout 10 "$cli" save check --data-dir "$data")
status=$?
set -e
[ "$status" = 1 ] || { echo "save check: exit $status, expected 1 (damaged)"; echo "$out"; exit 1; }
for expected in '"jkdyrCs.dat","state":"damaged","error":"[^"]*is not a regular file' \
                '"as324ok.dat","state":"damaged","error":"[^"]*as324ok.dat is a symbolic link' \
                '"ktroTR5.dat","state":"damaged","error":"[^"]*ktroTR5.dat is a symbolic link' \
                '"yf45VGl.dat","state":"damaged","error":"[^"]*DiceSave.IsUsing is missing' \
                '"srved45.dat","state":"damaged"' '"hudo9y6.dat","state":"missing"'; do
    grep -Eq "$expected" <<<"$out" || { echo "save check: no match for $expected in"; echo "$out"; exit 1; }
done

set +e
timeout 10 "$cli" save dump --data-dir "$data" >/dev/null 2>"$data/err"
status=$?
set -e
[ "$status" = 0 ] || { echo "save dump: exit $status"; cat "$data/err"; exit 1; }
# Inspecting writes nothing: the odd entries and the leftover are all still there.
[ -p "$data/Data/jkdyrCs.dat" ] && [ -L "$data/Data/as324ok.dat" ] && [ -d "$data/Data/srved45.dat" ] &&
    [ -f "$data/Data/yf45VGl.dat.tmp" ] && [ -L "$data/Data/ktroTR5.dat" ] &&
    cmp -s "$corpus/minigame.bin" "$data/elsewhere.bin" ||
    { echo "save dump changed the data folder"; ls -la "$data/Data"; exit 1; }
# A data folder its user may not enter once ended `save check` with an uncaught exception.
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null; then
    locked=$(mktemp -d)
    chmod 755 "$locked"
    mkdir "$locked/Data"
    chmod 000 "$locked/Data"
    set +e
    out=$(timeout 10 setpriv --reuid=65534 --regid=65534 --clear-groups \
        "$cli" save check --data-dir "$locked" 2>&1)
    status=$?
    set -e
    rm -rf "$locked"
    [ "$status" = 1 ] && grep -q 'Permission denied' <<<"$out" ||
        { echo "save check of a locked folder: exit $status"; echo "$out"; exit 1; }
else
    echo "not root: the locked-folder case is skipped"
fi
echo "odd save files are damage, reported without hanging or throwing"
