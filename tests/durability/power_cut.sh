#!/usr/bin/env bash
# Cuts the power right after a save returns, again and again: the data folder lives on an ext4
# image behind a loop device that writes straight to the image file, and the image is copied
# the moment the save has returned, as a crash would leave the disk. The copy is mounted (its
# journal replayed, as at the next boot) and must hold what was saved. Needs root and loop
# devices; skipped (exit 77) where they are not allowed.
set -euo pipefail
probe=$1
mode=${2:-}
work=$(mktemp -d)
loop=""
copyloop=""
cleanup() {
    set +e
    mountpoint -q "$work/crash" && umount "$work/crash"
    [ -n "$copyloop" ] && losetup -d "$copyloop"
    mountpoint -q "$work/live" && umount "$work/live"
    [ -n "$loop" ] && losetup -d "$loop"
    rm -rf "$work"
}
trap cleanup EXIT
skip() { echo "SKIPPED: $1"; exit 77; }

[ "$(id -u)" = 0 ] || skip "needs root for loop mounts"
command -v mkfs.ext4 >/dev/null || skip "mkfs.ext4 is not installed"
mkdir -p "$work/live" "$work/crash"
truncate -s 32M "$work/disk.img"
mkfs.ext4 -q -F "$work/disk.img"
loop=$(losetup --find --show --direct-io=on "$work/disk.img" 2>/dev/null) || skip "no loop device"
# A long commit interval: nothing reaches the disk unless the save itself flushes it.
mount -o commit=300 "$loop" "$work/live" 2>/dev/null || skip "loop mounts are not allowed"

data="$work/live/yatzy"
"$probe" save "$data" 1 $mode
for value in 2 3 4 5 6 7 8 9 10 11; do
    "$probe" save "$data" "$value" $mode
    cp --sparse=always "$work/disk.img" "$work/crash.img"   # the power goes here
    copyloop=$(losetup --find --show "$work/crash.img")
    mount "$copyloop" "$work/crash"
    got=$("$probe" show "$work/crash/yatzy")
    umount "$work/crash"
    losetup -d "$copyloop"
    copyloop=""
    if [ "$got" != "$value $value 1" ]; then
        echo "after the save of $value returned, a power cut left: $got"
        exit 1
    fi
done
echo "10 power cuts right after a save: every saved value survived"
