#!/usr/bin/env bash
# The game as a desktop installs it: `cmake --install` into a fresh prefix puts every part where
# a desktop looks, and the installed game plays from anywhere with its own content and an XDG
# data folder; then the Debian package installs into a scratch dpkg root, plays, and removes
# without leaving anything behind.
# install.sh BUILD_DIR APP_ID SCRIPT WORK_DIR
set -euo pipefail
build=$1 id=$2 script=$3 work=$4
rm -rf "$work"
mkdir -p "$work"
fail() { echo "install.sh: $*" >&2; exit 1; }

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" --strip >"$work/install.log"
for f in bin/yatzy "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml" \
         "share/icons/hicolor/scalable/apps/$id.svg" share/yatzy/assets/Localization/en-US.json \
         share/yatzy/sounds/sounds.json; do
    [ -e "$prefix/$f" ] || fail "the install lacks $f"
done
for size in 16 24 32 48 64 128 256 512; do
    [ -s "$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png" ] || fail "no ${size}px icon"
done
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$prefix/share/applications/$id.desktop"
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$id.metainfo.xml" \
        >"$work/appstream.log" 2>&1 || { cat "$work/appstream.log" >&2; fail "metainfo refused"; }
fi

# Played from an unrelated folder, the source tree hidden: only the installed content can
# serve it, and the player's data goes under XDG_DATA_HOME.
play() {
    local game=$1 home=$2
    mkdir -p "$home" "$work/elsewhere"
    (cd "$work/elsewhere" && env -u YATZY_ASSETS_DIR -u YATZY_DATA_DIR HOME="$home" \
        XDG_DATA_HOME="$home/data" "$game" --headless --script "$script" \
        --screenshots "$work/shots") >"$work/play.log" 2>&1 \
        || { cat "$work/play.log" >&2; fail "$game did not play"; }
    [ -f "$home/data/yatzy/prefs.json" ] || fail "no data under XDG_DATA_HOME for $game"
}
play "$prefix/bin/yatzy" "$work/home"

command -v dpkg-deb >/dev/null || { echo "install.sh: no dpkg here, the package is not tried"; exit 0; }
(cd "$work" && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/package") \
    >"$work/cpack.log" 2>&1 || { tail -20 "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$work"/package/yatzy_*.deb)
root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
# A root of our own: the machine's packages are not there, so their dependencies are waived.
dpkg_root() {
    dpkg --root="$root" --log=/dev/null --force-not-root --force-script-chrootless "$@"
}
dpkg_root --force-depends -i "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; fail "dpkg -i"; }
[ -x "$root/usr/bin/yatzy" ] || fail "the package put no game in /usr/bin"
play "$root/usr/bin/yatzy" "$work/home-package"
dpkg_root -r yatzy >>"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; fail "dpkg -r"; }
left=$(find "$root" -mindepth 1 -not -path "$root/var*" -not -type d)
[ -z "$left" ] || fail "removing the package left: $left"
echo "install.sh: installed, played and removed"
