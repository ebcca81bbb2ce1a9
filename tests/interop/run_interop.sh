#!/bin/sh
# Checks our save format against Mono's BinaryFormatter, three ways: our bytes equal Mono's for
# the same objects, Mono reads our files back equal, and we read Mono's files back equal.
# Exits 77 (skipped) when the Mono compiler is not installed.
#
#   run_interop.sh TOOL SOURCE_DIR WORK_DIR
set -eu

tool=$1
src=$2
work=$3

if ! command -v mcs >/dev/null 2>&1 || ! command -v mono >/dev/null 2>&1; then
    echo "mcs or mono not installed (apt-get install mono-mcs): skipping"
    exit 77
fi

library="YatzyGame, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"
# Another build's name, as a file from an older or renamed build would carry it.
legacy="YatzyLegacy, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"

rm -rf "$work"
# Mono finds a stream's library by probing the program's folder: each build gets its own.
mkdir -p "$work/game" "$work/legacy" "$work/mono" "$work/mono-legacy" "$work/ours" "$work/ours-other"

mcs -nologo -warnaserror -out:"$work/game/YatzyGame.exe" "$src/Records.cs" "$src/Interop.cs"
mcs -nologo -warnaserror -out:"$work/legacy/YatzyLegacy.exe" "$src/Records.cs" "$src/Interop.cs"

# Mono's output goes to files: a closed pipe makes it crash.
mono "$work/game/YatzyGame.exe" write "$work/mono" >"$work/mono-write.log" 2>&1
mono "$work/legacy/YatzyLegacy.exe" write "$work/mono-legacy" >"$work/mono-legacy-write.log" 2>&1

"$tool" write "$work/ours" "$library"
"$tool" write "$work/ours-other" "Yatzy.Other, Version=2.1.0.0, Culture=neutral, PublicKeyToken=null"

status=0
echo "== our bytes against Mono's"
"$tool" bytes "$work/ours" "$work/mono" || status=1
echo "== our reader on Mono's files"
"$tool" read "$work/mono" "$library" || status=1
echo "== our reader on files of another build"
"$tool" read "$work/mono-legacy" "$legacy" || status=1
for dir in ours ours-other mono-legacy; do
    echo "== Mono reads $dir"
    mono "$work/game/YatzyGame.exe" read "$work/$dir" >"$work/mono-read-$dir.log" 2>&1 || status=1
    cat "$work/mono-read-$dir.log"
done
exit $status
