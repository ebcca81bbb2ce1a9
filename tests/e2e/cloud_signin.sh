#!/usr/bin/env bash
# The cloud save as players meet it, against lighttpd's WebDAV module on a free port of
# 127.0.0.1 (basic authentication, user "ana"): a first device signs in from the profile and
# its progress goes up when it closes (cloud_first.txt); a second device, its own data folder,
# is refused a wrong password, then signs in from the menu and shows the account's name and
# gold (cloud_device.txt); its next start signs in with the kept password, from a file of mode
# 0600 (no secret service here), and signs out (cloud_restart.txt).
# cloud_signin.sh YATZY WORK_FOLDER SHOTS
set -euo pipefail
yatzy=$1
work=$2
shots=$3
here=$(cd "$(dirname "$0")" && pwd)
if [ ! -x /usr/sbin/lighttpd ] || [ ! -f /usr/lib/lighttpd/mod_webdav.so ]; then
    echo "cloud_signin: lighttpd with mod_webdav is not installed (scripts/deps.sh)"
    exit 1
fi
rm -rf "$work"
mkdir -p "$work/root" "$work/a" "$work/b"
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
printf 'ana:s3cret\n' >"$work/users"
cat >"$work/lighttpd.conf" <<CONF
server.modules = ("mod_auth", "mod_authn_file", "mod_webdav")
server.document-root = "$work/root"
server.bind = "127.0.0.1"
server.port = $port
server.errorlog = "$work/error.log"
webdav.activate = "enable"
webdav.is-readonly = "disable"
auth.backend = "plain"
auth.backend.plain.userfile = "$work/users"
auth.require = ("/" => ("method" => "basic", "realm" => "yatzy", "require" => "valid-user"))
CONF
/usr/sbin/lighttpd -D -f "$work/lighttpd.conf" &
server=$!
trap 'kill $server 2>/dev/null; wait $server 2>/dev/null || true' EXIT
for _ in $(seq 100); do
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
    sleep 0.05
done
# No secret service in a test run: the password goes to the data folder's file.
unset DBUS_SESSION_BUS_ADDRESS
run() {
    local script=$1 data=$2
    sed "s|@SERVER@|http://127.0.0.1:$port|" "$here/$script" >"$work/$script"
    "$yatzy" --headless --script "$work/$script" --data-dir "$data" --screenshots "$shots" \
        >"$work/$script.out" 2>&1 || { cat "$work/$script.out"; exit 1; }
}
run cloud_first.txt "$work/a"
[ -s "$work/root/Yatzy/user_cloud" ] || { echo "cloud_signin: no copy went up at quit"; exit 1; }
grep -q PlayedSeconds "$work/root/Yatzy/user_cloud.json" ||
    { echo "cloud_signin: the copy's play time is missing"; exit 1; }
run cloud_device.txt "$work/b"
[ "$(stat -c %a "$work/b/cloud-account")" = 600 ] ||
    { echo "cloud_signin: the password file is not private"; exit 1; }
if grep -rq s3cret "$work/b/prefs.json" "$work/b/Data" "$work"/*.out; then
    echo "cloud_signin: the password leaked into the preferences, a save or the log"
    exit 1
fi
run cloud_restart.txt "$work/b"
grep -q "Signed in to the cloud save as ana@" "$work/cloud_restart.txt.out" ||
    { echo "cloud_signin: the next start did not sign in by itself"; exit 1; }
[ ! -e "$work/b/cloud-account" ] || { echo "cloud_signin: signing out kept the password"; exit 1; }
echo "two devices shared one account's progress through the WebDAV server"
