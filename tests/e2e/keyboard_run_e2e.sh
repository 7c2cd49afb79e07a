#!/bin/sh
# A whole game with the keyboard against a fresh dev server: the player signs up as a guest (the first
# start of login_guest_first_start), the account is set past the tutorial, and keyboard_game.script plays
# a timed game from the lobby to the result with keys alone.
#   keyboard_run_e2e.sh HOST SERVER WORKDIR
set -eu
host=$1 server=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/dev_server.sh"
start_dev_server 6163
run_host "$here/login_guest_first_start.script"
set_past_tutorial
run_host "$here/keyboard_game.script"
