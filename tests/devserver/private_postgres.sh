#!/usr/bin/env bash
# A private PostgreSQL instance for the dev-server tests: its own cluster in a temporary folder, on a free
# loopback port, trusting local connections only.
#   private_postgres.sh start STATE   starts it; STATE/url then holds the server URI (without a database),
#                                     or STATE/unavailable says why it could not start (the tests skip)
#   private_postgres.sh stop STATE    stops it and removes the cluster
#   private_postgres.sh restart STATE restarts it on the same port (a fault test)
# BC_PG_OPTIONS adds server settings (default: fsync off, the tests need no durability past a crash of
# the machine). initdb refuses to run as root, so as root the cluster belongs to the `postgres` user the package makes.
set -uo pipefail
action=${1:?start, stop or restart}
state=${2:?state folder}
bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}
unavailable() {
  echo "$*" >"$state/unavailable"
  echo "private_postgres: $*" >&2
  exit 0
}

case "$action" in
  start)
    mkdir -p "$state"
    rm -f "$state/url" "$state/unavailable"
    [ -n "$bindir" ] && [ -x "$bindir/initdb" ] || unavailable "no PostgreSQL server binaries (scripts/deps installs postgresql)"
    if [ "$(id -u)" -eq 0 ] && ! id postgres >/dev/null 2>&1; then unavailable "running as root and no postgres user to own the cluster"; fi
    cluster=$(mktemp -d /tmp/bc-pg.XXXXXX)
    echo "$cluster" >"$state/cluster"
    [ "$(id -u)" -eq 0 ] && chown postgres "$cluster"
    chmod 700 "$cluster"
    as_owner "$bindir/initdb" -D "$cluster/data" -U postgres -A trust --no-sync -E UTF8 >"$state/initdb.log" 2>&1 ||
      unavailable "initdb failed: $(tail -1 "$state/initdb.log")"
    for _ in 1 2 3 4 5; do
      port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
      if as_owner "$bindir/pg_ctl" -D "$cluster/data" -l "$cluster/server.log" -w -t 30 \
          -o "-p $port -k $cluster -c listen_addresses=127.0.0.1 ${BC_PG_OPTIONS:--c fsync=off} -c max_connections=500 -c shared_buffers=128MB" \
          start >"$state/pg_ctl.log" 2>&1; then
        echo "$port" >"$state/port"
        echo "postgresql://postgres@127.0.0.1:$port" >"$state/url"
        exit 0
      fi
    done
    unavailable "the server did not start: $(tail -1 "$cluster/server.log" 2>/dev/null)"
    ;;
  restart)
    cluster=$(cat "$state/cluster")
    as_owner "$bindir/pg_ctl" -D "$cluster/data" -m fast -w -t 30 restart >>"$state/pg_ctl.log" 2>&1
    ;;
  stop)
    [ -f "$state/cluster" ] || exit 0
    cluster=$(cat "$state/cluster")
    as_owner "$bindir/pg_ctl" -D "$cluster/data" -m immediate -w stop >/dev/null 2>&1 || true
    rm -rf "$cluster" "$state/cluster" "$state/url" "$state/port"
    ;;
esac
