#!/bin/sh
# Runs a game script against a fresh dev server: a first start logs in as a guest, skips the tutorial
# into a game and plays the script's shots there.
#   shot_run_e2e.sh HOST SERVER WORKDIR SCRIPT
set -eu
host=$1 server=$2 work=$3 script=$4
rm -rf "$work" && mkdir -p "$work/server" "$work/data"
port=$(( 20000 + ($$ + 7919) % 20000 ))
"$server" --data-dir "$work/server" --port "$port" >"$work/server.log" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
# The server writes the CA that trusts it once it listens.
ca="$work/server/server-ca.pem"
for _ in $(seq 1 100); do grep -q "listening" "$work/server.log" 2>/dev/null && [ -f "$ca" ] && break; sleep 0.1; done
# Scripts named *autoplay* leave the playing to the host's bot, whose game ends the run.
bot=""
case "$script" in *autoplay*) bot="--autoplay" ;; esac
cd "$work" && "$host" --headless --seed 1 --data-dir "$work/data" --server "https://127.0.0.1:$port" \
    --ca "$ca" --script "$script" $bot
