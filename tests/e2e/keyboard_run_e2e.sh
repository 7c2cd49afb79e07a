#!/bin/sh
# A whole game with the keyboard against a fresh dev server: the player signs up as a guest (the first
# start of login_guest_first_start), the account is set past the tutorial, and keyboard_game.script plays
# a timed game from the lobby to the result with keys alone.
#   keyboard_run_e2e.sh HOST SERVER WORKDIR
set -eu
host=$1 server=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/dev_server.sh"
start_dev_server
run_host "$here/login_guest_first_start.script"
set_past_tutorial
# Halfway to level 2, so the game's experience lifts the player a level and the level-up popup's OK takes
# the focus (the game still starts at level 1).
sqlite3 "$work/server/bubbleclimb.db" "UPDATE accounts SET exp = 50 WHERE is_sandbox = 0"
run_host "$here/keyboard_game.script"
