#!/bin/sh
# Runs a game script against a fresh dev server and a new data folder: the script plays from the first
# start, or, for autoplay scripts, watches while the host's bot plays.
#   shot_run_e2e.sh HOST SERVER WORKDIR SCRIPT
set -eu
host=$1 server=$2 work=$3 script=$4
. "$(dirname "$0")/dev_server.sh"
start_dev_server
# Scripts named *autoplay* leave the playing to the host's bot, whose game ends the run.
bot=""
case "$script" in *autoplay*) bot="--autoplay" ;; esac
# Scripts named *_ko play in Korean, which a new player meets with the terms popup first.
lang=""
case "$script" in *_ko.script) lang="--lang ko" ;; esac
run_host "$script" $bot $lang
# The bot plays honestly: the server must have taken each of its results.
if [ -n "$bot" ]; then
  grep -q "resultGame user=.* result=ok" "$work/server.log" || { echo "no game result was accepted" >&2; exit 1; }
  if grep "resultGame user=.* result=fail" "$work/server.log" >&2; then echo "a game result was refused" >&2; exit 1; fi
fi
