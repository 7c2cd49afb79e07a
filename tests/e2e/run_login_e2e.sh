#!/bin/sh
# Runs one login script against a fresh dev server:
#   run_login_e2e.sh HOST SERVER WORKDIR CASE
# CASE: guest (first start, then a second start over the same data), facebook, login_fail (the sandbox
# override in the data folder refuses the login).
set -eu
host=$1 server=$2 work=$3 case=$4
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work/server" "$work/data"
port=$(( 20000 + $$ % 20000 ))
"$server" --data-dir "$work/server" --port "$port" >"$work/server.log" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
ca="$work/server/server-ca.pem"
for _ in $(seq 1 100); do [ -f "$ca" ] && break; sleep 0.1; done
run() { (cd "$work" && "$host" --headless --seed 1 --data-dir "$work/data" --server "https://127.0.0.1:$port" \
          --ca "$ca" --script "$here/$1"); }
case "$case" in
  guest) run login_guest_first_start.script && run login_second_start.script ;;
  facebook) run login_facebook.script ;;
  login_fail) printf '{"outcomes": {"login": "fail"}}' >"$work/data/social_sandbox.json"; run login_failure.script ;;
  *) echo "unknown case $case" >&2; exit 2 ;;
esac
