#!/bin/sh
# Runs a lobby scenario against a fresh dev server: the player signs up, the account is set past the
# tutorial, and the player comes back into the lobby.
#   lobby_run_e2e.sh HOST SERVER WORKDIR CASE
# CASE: facebook (the sandbox player; the server must have heard the cookie lobby_facebook.script sends),
# guest_link (a guest links Facebook from the lobby and is paid the migration bonus).
set -eu
host=$1 server=$2 work=$3 case=$4
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work/server" "$work/data"
port=$(( 20000 + ($$ + 4241) % 20000 ))
"$server" --data-dir "$work/server" --port "$port" >"$work/server.log" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
ca="$work/server/server-ca.pem"
for _ in $(seq 1 100); do grep -q "listening" "$work/server.log" 2>/dev/null && [ -f "$ca" ] && break; sleep 0.1; done
run() { (cd "$work" && "$host" --headless --seed 1 --data-dir "$work/data" --server "https://127.0.0.1:$port" \
          --ca "$ca" --script "$here/$1"); }
# The guided first game and the shops' tutorial visits are other runs' business: this player has done them.
past_tutorial() { sqlite3 "$work/server/bubbleclimb.db" "UPDATE accounts SET tutorial_step = 4 WHERE is_sandbox = 0"; }
case "$case" in
  facebook)
    run login_facebook.script
    past_tutorial
    run lobby_facebook.script
    grep -q "sendCookie" "$work/server.log" || { echo "the server never heard sendCookie" >&2; exit 1; } ;;
  guest_link)
    run login_guest_first_start.script
    past_tutorial
    run lobby_guest_link.script ;;
  *) echo "unknown case $case" >&2; exit 2 ;;
esac
