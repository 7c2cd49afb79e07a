# Sourced by the e2e runners: a fresh work folder with a dev server of its own, and the host run against it.
# The runner sets host, server and work first.
#   start_dev_server PORT_OFFSET   (different runners use different offsets, so parallel runs do not meet);
#                                  the server verifies every game result by playing its replay in the host
#   run_host SCRIPT [FLAGS...]     the host headless, --seed 1, on the work folder's data, under SCRIPT, with
#                                  the kit secrets the server made (its tokens and receipts must check there)
#   set_past_tutorial              the player accounts are set past the tutorial (the guided game and the
#                                  shops' first visits are other runs' business)

start_dev_server() {
  rm -rf "$work" && mkdir -p "$work/server" "$work/data"
  server_pid=""
  trap 'kill "$server_pid" 2>/dev/null || true' EXIT
  # The server writes the CA that trusts it once it listens.
  ca="$work/server/server-ca.pem"
  # Other runs on this machine may hold the port: a server that exits at once is tried on another one.
  for attempt in 0 1 2 3 4; do
    port=$(( 20000 + ($$ + $1 + attempt * 7717) % 20000 ))
    "$server" --data-dir "$work/server" --port "$port" --verifier "$host" >"$work/server.log" 2>&1 &
    server_pid=$!
    for _ in $(seq 1 300); do
      grep -q "listening" "$work/server.log" 2>/dev/null && [ -f "$ca" ] && return 0
      kill -0 "$server_pid" 2>/dev/null || break
      sleep 0.1
    done
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  done
  echo "dev_server.sh: the dev server did not start:" >&2
  cat "$work/server.log" >&2
  exit 1
}

run_host() {
  script=$1
  shift
  (cd "$work" && "$host" --headless --seed 1 --data-dir "$work/data" --server "https://127.0.0.1:$port" \
      --ca "$ca" --kit-secrets "$work/server/kit_secrets.json" --script "$script" "$@")
}

set_past_tutorial() {
  sqlite3 "$work/server/bubbleclimb.db" "UPDATE accounts SET tutorial_step = 4 WHERE is_sandbox = 0"
}
