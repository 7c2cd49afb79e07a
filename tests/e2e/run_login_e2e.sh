#!/bin/sh
# Runs one login script against a fresh dev server:
#   run_login_e2e.sh HOST SERVER WORKDIR CASE
# CASE: guest (first start, then a second start over the same data), facebook, login_fail (the sandbox
# override in the data folder refuses the login).
set -eu
host=$1 server=$2 work=$3 case=$4
here=$(cd "$(dirname "$0")" && pwd)
. "$here/dev_server.sh"
start_dev_server
run() { run_host "$here/$1"; }
case "$case" in
  guest) run login_guest_first_start.script && run login_second_start.script ;;
  facebook) run login_facebook.script ;;
  login_fail) printf '{"outcomes": {"login": "fail"}}' >"$work/data/social_sandbox.json"; run login_failure.script ;;
  *) echo "unknown case $case" >&2; exit 2 ;;
esac
