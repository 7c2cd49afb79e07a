#!/bin/sh
# Runs social_facebook.script against a fresh dev server for a player past the tutorial, then checks what
# the server did: one "recvGameMsg" and one "recvAllGameMsgs" answered ok, exactly two cookies credited by
# them, and a paid "inviteFriend".
#   run_social_e2e.sh HOST SERVER WORKDIR
set -eu
host=$1 server=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/dev_server.sh"
start_dev_server
run() { run_host "$here/$1"; }
# The player signs up through Facebook, is set past the tutorial and comes back.
run login_facebook.script
set_past_tutorial
run social_facebook.script

fail() { echo "run_social_e2e: $1" >&2; exit 1; }
[ "$(grep -c 'recvGameMsg user=100000000000001 result=ok' "$work/server.log")" = 1 ] || fail "no single credited recvGameMsg"
[ "$(grep -c 'recvAllGameMsgs user=100000000000001 result=ok' "$work/server.log")" = 1 ] || fail "no credited recvAllGameMsgs"
grep -q 'inviteFriend user=100000000000001 result=ok' "$work/server.log" || fail "no paid inviteFriend"
query="SELECT COALESCE(SUM(cookie), 0) FROM ledger WHERE pt IN ('recvGameMsg', 'recvAllGameMsgs');"
credited=$(sqlite3 "$work/server/bubbleclimb.db" "$query")
[ "$credited" = 2 ] || fail "the gifts credited $credited cookies, not 2"
echo "run_social_e2e: two gifts credited, +2 cookies"
