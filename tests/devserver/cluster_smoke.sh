#!/bin/sh
# scripts/cluster with two servers behind HAProxy: requests through the balancer reach both, each server's
# log and /metrics name the real client and count what it did, a server killed while guests buy jewels
# leaves every balance exact and the other serving, and after the database restarts the servers reconnect
# by themselves.
# Skipped (77) where haproxy or PostgreSQL cannot start.
#   cluster_smoke.sh WORK
set -u
work=$1
here=$(cd "$(dirname "$0")" && pwd)
cluster="$here/../../scripts/cluster"
rm -rf "$work" && mkdir -p "$work"
"$cluster" start 2 --state "$work" -- --accept-unverified >"$work/start.log" 2>&1
started=$?
if [ "$started" -eq 3 ]; then echo "skipped: $(cat "$work/unavailable")"; exit 77; fi
if [ "$started" -ne 0 ]; then cat "$work/start.log" >&2; "$cluster" stop --state "$work"; exit 1; fi
python3 "$here/cluster_smoke.py" "$work"
result=$?
"$cluster" stop --state "$work"
exit $result
