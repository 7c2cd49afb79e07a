#!/bin/sh
# The wrong ways a player starts the game, each against a fresh dev server of its own:
#   wrong_ways_e2e.sh HOST SERVER WORKDIR CASE
# CASE:
#   no_server    the server is down at the first start; the texts read in words, and once the server is
#                up the guest login works
#   read_only    the data folder cannot be written: the host refuses to start, names the folder, and no
#                guest is registered on the server
#   second_game  a second game on the data folder of a running one is refused and names the folder
#   server_down  the server stops under the autoplay bot: its retries are spaced out and it gives up
#   save_fails   a save the device refuses during the run is told to the player
# Exits 77 (skipped) where the case cannot be set up here, and says why.
set -eu
host=$1 server=$2 work=$3 case=$4
here=$(cd "$(dirname "$0")" && pwd)
. "$here/dev_server.sh"
fail() { echo "wrong ways ($case): $*" >&2; tail -15 "$work/host.log" >&2 2>/dev/null || true; exit 1; }
# Waits up to $2 seconds for a line matching $1 in $3.
wait_line() {
  for _ in $(seq 1 $(( $2 * 10 ))); do grep -q "$1" "$3" 2>/dev/null && return 0; sleep 0.1; done
  fail "no line '$1' in $3 within $2 s"
}
restart_server() {
  "$server" --data-dir "$work/server" --port "$port" --verifier "$host" >>"$work/server.log" 2>&1 &
  server_pid=$!
  for _ in $(seq 1 100); do [ "$(grep -c listening "$work/server.log")" -ge 2 ] && return 0; sleep 0.1; done
  fail "the dev server did not start again on port $port"
}
host_flags() { echo --headless --seed 1 --data-dir "$work/data" --server "https://127.0.0.1:$port" --ca "$ca" \
  --kit-secrets "$work/server/kit_secrets.json"; }
registered() { grep -c 'registerUser' "$work/server.log" || true; }

start_dev_server
case "$case" in
  no_server)
    kill "$server_pid" && wait "$server_pid" 2>/dev/null || true
    (cd "$work" && "$host" $(host_flags) --script "$here/wrong/no_server.script" >"$work/host.log" 2>&1) &
    host_pid=$!
    wait_line "wait_layer mBtnGuestLogin after" 120 "$work/host.log"
    restart_server
    trap 'kill "$server_pid" "$host_pid" 2>/dev/null || true' EXIT
    touch "$work/server_up"
    rc=0
    wait "$host_pid" || rc=$?
    [ "$rc" = 0 ] || fail "the script did not pass (exit $rc)"
    grep -q 'registerUser' "$work/server.log" || fail "the guest was not registered once the server was up"
    echo "wrong ways: no server: words, not keys, and the login worked once the server was up"
    ;;
  read_only)
    mkdir -p "$work/data"
    probe="$work/data/probe"
    # Root writes through any mode bits: a read-only bind mount in a mount namespace of its own stands in.
    if [ "$(id -u)" = 0 ]; then
      command -v unshare >/dev/null 2>&1 || { echo "read-only case skipped: unshare is missing"; exit 77; }
      if ! unshare -m sh -c "mount --bind -o ro '$work/data' '$work/data'" 2>/dev/null; then
        echo "read-only case skipped: no read-only bind mount here (needs CAP_SYS_ADMIN)"; exit 77
      fi
      run_ro() { unshare -m sh -c "mount --bind -o ro '$work/data' '$work/data' && exec \"\$0\" \"\$@\"" "$@"; }
    else
      chmod a-w "$work/data"
      run_ro() { "$@"; }
    fi
    before=$(registered)
    rc=0
    run_ro "$host" $(host_flags) --frames 600 >"$work/host.log" 2>&1 || rc=$?
    [ "$rc" = 1 ] || fail "the host ran on a read-only folder (exit $rc)"
    grep -q "the data folder $work/data cannot be written" "$work/host.log" || fail "no message naming the folder"
    [ "$(registered)" = "$before" ] || fail "a guest was registered that could never be kept"
    echo "wrong ways: read-only: $(grep 'cannot be written' "$work/host.log" | head -1)"
    ;;
  second_game)
    "$host" $(host_flags) >"$work/first.log" 2>&1 &
    first_pid=$!
    trap 'kill "$server_pid" "$first_pid" 2>/dev/null || true' EXIT
    wait_line "window focus" 60 "$work/first.log"
    rc=0
    "$host" $(host_flags) --frames 600 >"$work/host.log" 2>&1 || rc=$?
    kill -0 "$first_pid" || fail "the first game did not keep running"
    [ "$rc" = 1 ] || fail "the second game ran on the same folder (exit $rc)"
    grep -q "another bubbleclimb is running on the data folder $work/data" "$work/host.log" ||
      fail "no message naming the folder"
    echo "wrong ways: second game: $(grep 'another bubbleclimb' "$work/host.log" | head -1)"
    ;;
  server_down)
    kill "$server_pid" && wait "$server_pid" 2>/dev/null || true
    start=$(date +%s)
    rc=0
    "$host" $(host_flags) --autoplay >"$work/host.log" 2>&1 || rc=$?
    took=$(( $(date +%s) - start ))
    [ "$rc" = 1 ] || fail "the bot did not give up with exit 1 (exit $rc)"
    tries=$(grep -c 'failed (' "$work/host.log" || true)
    grep -q 'giving up' "$work/host.log" || fail "the bot did not say it gave up"
    # Six tries spaced 1, 2, 4, 8 and 16 s apart: about half a minute, never a flood.
    [ "$tries" -le 6 ] || fail "$tries failed tries logged"
    [ "$took" -ge 25 ] || fail "the bot gave up after $took s: the tries were not spaced out"
    echo "wrong ways: server down: $((tries + 1)) tries in $took s, then: $(grep 'giving up' "$work/host.log")"
    ;;
  save_fails)
    mkdir -p "$work/data/UserDefault.json.tmp"
    run_host "$here/wrong/save_fails.script" >"$work/host.log" 2>&1 || fail "the script did not pass"
    grep -q 'cannot save' "$work/host.log" || fail "the failed save was not logged"
    echo "wrong ways: save fails: the player was told; $(grep 'cannot save' "$work/host.log" | head -1)"
    ;;
  *) echo "unknown case $case" >&2; exit 2 ;;
esac
