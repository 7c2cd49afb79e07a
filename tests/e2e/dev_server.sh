# Sourced by the e2e runners: a fresh work folder with a dev server of its own, and the host run against it.
# The runner sets host, server and work first.
#   start_dev_server               on a port the system picks (--port 0), read back from the server's first
#                                  line, so parallel runs and other servers on the machine never meet;
#                                  the server verifies every game result by playing its replay in the host
#   run_host SCRIPT [FLAGS...]     the host headless, --seed 1, on the work folder's data, under SCRIPT, with
#                                  the kit secrets the server made (its tokens and receipts must check there)
#   set_past_tutorial              the player accounts are set past the tutorial (the guided game and the
#                                  shops' first visits are other runs' business)

start_dev_server() {
  rm -rf "$work" && mkdir -p "$work/server" "$work/data"
  "$server" --data-dir "$work/server" --port 0 --verifier "$host" >"$work/server.log" 2>&1 &
  server_pid=$!
  trap 'kill "$server_pid" 2>/dev/null || true' EXIT
  # The server writes the CA that trusts it once it listens.
  ca="$work/server/server-ca.pem"
  for _ in $(seq 1 100); do grep -q "listening" "$work/server.log" 2>/dev/null && [ -f "$ca" ] && break; sleep 0.1; done
  port=$(sed -n 's|.*listening on https://127\.0\.0\.1:\([0-9]*\).*|\1|p' "$work/server.log" | head -1)
  if [ -z "$port" ]; then
    echo "the dev server did not start:" >&2
    cat "$work/server.log" >&2
    exit 1
  fi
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
