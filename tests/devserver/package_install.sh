#!/bin/sh
# The Debian packages as an operator gets them: cpack makes them from the build, they are unpacked into a
# scratch root (no package database, no root rights needed), and the server and the game start from
# there alone: the installed server on its installed game data, the installed game (its installed jar and
# resources) signing up a guest against it, with the installed game as the server's replay verifier.
#   package_install.sh BUILD_DIR WORK
set -eu
build=$1 work=$2
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work"
command -v dpkg-deb >/dev/null || { echo "package_install: no dpkg-deb here" >&2; exit 77; }

cpack --config "$build/CPackConfig.cmake" -B "$work/packages" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; exit 1; }
root="$work/root"
for name in bubbleclimb-data bubbleclimb bubbleclimb-server; do
  deb=$(ls "$work/packages/${name}"_*.deb)
  dpkg-deb -x "$deb" "$root"
  dpkg-deb -f "$deb" Package Depends | sed "s/^/$name: /"
done
for f in usr/bin/bubbleclimb usr/bin/bubbleclimb-server usr/share/bubbleclimb/bubbleclimb-peers.jar \
         usr/share/bubbleclimb/resources/gamedata/gamedata.json usr/lib/systemd/system/bubbleclimb-server.service \
         usr/share/bubbleclimb/server.conf; do
  [ -e "$root/$f" ] || { echo "package_install: $f is in no package" >&2; exit 1; }
done
"$root/usr/bin/bubbleclimb-server" --version

# The packaged settings file is one the packaged server reads.
sed 's|^data-dir = .*|data-dir = "'"$work"'/conf-data"|' "$root/usr/share/bubbleclimb/server.conf" >"$work/server.conf"
"$root/usr/bin/bubbleclimb-server" --config "$work/server.conf" --print-config >"$work/print.log"
grep -q "^verifier = \"/usr/bin/bubbleclimb\"" "$work/print.log"

host="$root/usr/bin/bubbleclimb" server="$root/usr/bin/bubbleclimb-server" work="$work/run"
. "$here/../e2e/dev_server.sh"
start_dev_server
grep -q "game data $root/usr/share/bubbleclimb/resources/gamedata/gamedata.json" "$work/server.log" ||
  { echo "package_install: the server did not take its installed game data:" >&2; cat "$work/server.log" >&2; exit 1; }
run_host "$here/../e2e/login_guest_first_start.script" >"$work/host.log" 2>&1 ||
  { echo "package_install: the installed game failed:" >&2; tail -20 "$work/host.log" >&2; exit 1; }
for expected in "resources from $root/usr/share/bubbleclimb/generated" \
                "peers loaded from $root/usr/share/bubbleclimb/bubbleclimb-peers.jar"; do
  grep -qF "$expected" "$work/host.log" || { echo "package_install: no '$expected' in the game's log" >&2; exit 1; }
done
grep -q "registerUser user=.* result=ok" "$work/server.log" ||
  { echo "package_install: the guest never signed up:" >&2; tail -20 "$work/server.log" >&2; exit 1; }
echo "package_install: the installed game signed up a guest on the installed server"
