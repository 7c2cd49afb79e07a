#!/bin/sh
# The window's display goes away under a running game: the host ends at once with exit 1 and one log
# line naming the display, not with a crash.
#   display_lost_e2e.sh HOST WORKDIR
# Exits 77 (skipped) when Xvfb is missing.
set -eu
host=$1 work=$2
command -v Xvfb >/dev/null 2>&1 || { echo "display e2e skipped: Xvfb is missing (scripts/deps installs xvfb)"; exit 77; }
rm -rf "$work" && mkdir -p "$work"
log="$work/host.log"
xvfb_pid="" host_pid=""
trap 'for p in $host_pid $xvfb_pid; do kill "$p" 2>/dev/null || true; done' EXIT
fail() { echo "display e2e: $*" >&2; tail -20 "$log" >&2 || true; exit 1; }

# Xvfb picks a free display and names it on the descriptor it is given.
Xvfb -displayfd 3 -screen 0 1024x1024x24 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
display=":$(cat "$work/display")"

# Nothing listens on port 9, so the title stays up with its message box.
DISPLAY=$display "$host" --seed 1 --data-dir "$work/data" --server https://127.0.0.1:9 >"$log" 2>&1 &
host_pid=$!
for _ in $(seq 1 300); do grep -q 'window focus' "$log" 2>/dev/null && break; sleep 0.1; done
grep -q 'window focus' "$log" || fail "the window did not open"
sleep 1
kill "$xvfb_pid"
xvfb_pid=""
rc=0
wait "$host_pid" || rc=$?
host_pid=""
[ "$rc" = 1 ] || fail "the host ended with $rc, not 1"
[ "$(grep -c "the display $display went away" "$log")" = 1 ] || fail "no single line about the lost display"
if grep -q 'fatal error\|SIGSEGV' "$log"; then fail "the host crashed"; fi
echo "display e2e: the host stopped with one line: $(grep 'went away' "$log")"
