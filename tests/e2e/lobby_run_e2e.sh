#!/bin/sh
# Runs a lobby scenario against a fresh dev server: the player signs up, the account is set past the
# tutorial, and the player comes back into the lobby.
#   lobby_run_e2e.sh HOST SERVER WORKDIR CASE
# CASE: facebook (the sandbox player; the server must have heard the cookie lobby_facebook.script sends),
# guest_link (a guest links Facebook from the lobby and is paid the migration bonus).
set -eu
host=$1 server=$2 work=$3 case=$4
here=$(cd "$(dirname "$0")" && pwd)
. "$here/dev_server.sh"
start_dev_server
run() { run_host "$here/$1"; }
case "$case" in
  facebook)
    run login_facebook.script
    set_past_tutorial
    run lobby_facebook.script
    grep -q "sendCookie" "$work/server.log" || { echo "the server never heard sendCookie" >&2; exit 1; } ;;
  guest_link)
    run login_guest_first_start.script
    set_past_tutorial
    run lobby_guest_link.script ;;
  *) echo "unknown case $case" >&2; exit 2 ;;
esac
