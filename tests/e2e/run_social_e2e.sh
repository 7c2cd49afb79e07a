#!/bin/sh
# Runs social_facebook.script against a fresh dev server for a player past the tutorial, then checks what the server did with the gifts:
# one "recvGameMsg" and one "recvAllGameMsgs" answered ok, exactly two cookies credited by them, and a
# paid "inviteFriend".
#   run_social_e2e.sh HOST SERVER WORKDIR
set -eu
host=$1 server=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work/server" "$work/data"
port=$(( 20000 + ($$ + 4099) % 20000 ))
"$server" --data-dir "$work/server" --port "$port" >"$work/server.log" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
ca="$work/server/server-ca.pem"
for _ in $(seq 1 100); do grep -q "listening" "$work/server.log" 2>/dev/null && [ -f "$ca" ] && break; sleep 0.1; done
run() { (cd "$work" && "$host" --headless --seed 1 --data-dir "$work/data" --server "https://127.0.0.1:$port" \
          --ca "$ca" --script "$here/$1"); }
# The player signs up through Facebook; the guided game and the shops' tutorial visits are other runs'
# business, so the account is then set past them and the player comes back.
run login_facebook.script
sqlite3 "$work/server/bubbleclimb.db" "UPDATE accounts SET tutorial_step = 4 WHERE is_sandbox = 0"
run social_facebook.script

fail() { echo "run_social_e2e: $1" >&2; exit 1; }
[ "$(grep -c 'recvGameMsg user=100000000000001 result=ok' "$work/server.log")" = 1 ] || fail "no single credited recvGameMsg"
[ "$(grep -c 'recvAllGameMsgs user=100000000000001 result=ok' "$work/server.log")" = 1 ] || fail "no credited recvAllGameMsgs"
grep -q 'inviteFriend user=100000000000001 result=ok' "$work/server.log" || fail "no paid inviteFriend"
query="SELECT COALESCE(SUM(cookie), 0) FROM ledger WHERE pt IN ('recvGameMsg', 'recvAllGameMsgs');"
credited=$(sqlite3 "$work/server/bubbleclimb.db" "$query")
[ "$credited" = 2 ] || fail "the gifts credited $credited cookies, not 2"
echo "run_social_e2e: two gifts credited, +2 cookies"
