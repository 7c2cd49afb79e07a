#!/bin/sh
# The game in a real window on a virtual X server, played as a player meets it: a fresh dev server, the
# host opened without --headless under Xvfb, and real X input (xdotool): a click on the guest login, the
# arrow keys and Enter through the tutorial's skip button, the guided game played with keys (Enter, a held
# Left, C for the creature ball) into the lobby; then the window is resized (the letterbox stays exact: a
# click where a button is drawn presses it), minimised and restored and left for another window
# (background and foreground), switched to full screen and back with F11, and closed; the next start opens
# at the size it was left at. A window manager (openbox) runs on the display, as minimising and full
# screen are its business. Pictures come from the X server (xwd, converted by xwd2png.py).
#   window_run_e2e.sh HOST SERVER WORKDIR
# Exits 77 (skipped) when xvfb-run, openbox, xdotool, xwd or python3 is missing.
set -eu
host=$1 server=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
for tool in xvfb-run openbox xdotool xwd xcalc python3; do
  command -v "$tool" >/dev/null 2>&1 || {
    echo "window e2e skipped: $tool is missing (scripts/deps installs xvfb, openbox, xdotool and x11-apps)"
    exit 77
  }
done

if [ "${BC_WINDOW_SESSION:-}" != 1 ]; then
  . "$here/dev_server.sh"
  start_dev_server
  export BC_WINDOW_SESSION=1 BC_PORT="$port" BC_CA="$ca"
  # The server stays ours (the trap of start_dev_server stops it); the session runs on its own display.
  xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$host" "$server" "$work"
  exit $?
fi

log="$work/host.log"
host_pid="" wm_pid="" other_pid=""
trap 'for p in $host_pid $other_pid $wm_pid; do kill "$p" 2>/dev/null || true; done' EXIT
fail() { echo "window e2e: $*" >&2; tail -20 "$log" >&2 || true; exit 1; }
count_log() { grep -c "$1" "$log" || true; }
# Waits up to $3 seconds until the log holds more than $2 lines matching $1.
wait_more() {
  for _ in $(seq 1 $(( $3 * 10 ))); do [ "$(count_log "$1")" -gt "$2" ] && return 0; sleep 0.1; done
  fail "no new log line '$1' within $3 s"
}
# Waits up to $2 seconds for a line matching $1 in the host's log.
wait_log() {
  for _ in $(seq 1 $(( $2 * 10 ))); do grep -q "$1" "$log" 2>/dev/null && return 0; sleep 0.1; done
  fail "no log line '$1' within $2 s"
}
# Pictures and pixels are of the game's window alone, so positions are the window's own.
shot() { xwd -id "$wid" -silent >"$work/$1.xwd" && python3 "$here/xwd2png.py" "$work/$1.xwd" "$work/$1.png" && rm "$work/$1.xwd"; }
pixel() { xwd -id "$wid" -silent >"$work/pixel.xwd" && python3 "$here/xwd2png.py" "$work/pixel.xwd" --pixel "$1" "$2"; }
start_host() {
  "$host" --seed 1 --data-dir "$work/data" --server "https://127.0.0.1:$BC_PORT" --ca "$BC_CA" \
    --kit-secrets "$work/server/kit_secrets.json" "$@" >>"$log" 2>&1 &
  host_pid=$!
  # SDL names the window's class after the program; its title is not in WM_NAME for xdotool to find.
  wid=$(timeout 30 xdotool search --sync --classname '^bubbleclimb$' | head -1)
  [ -n "$wid" ] || fail "the window did not open"
  xdotool windowactivate --sync "$wid"
}
stop_host() {
  kill -TERM "$host_pid" 2>/dev/null || true
  wait "$host_pid" 2>/dev/null || true
  host_pid=""
}
press_key() { xdotool key --delay 120 "$@"; sleep 0.2; }
hold_key() { xdotool keydown "$1"; sleep "$2"; xdotool keyup "$1"; sleep 0.2; }

: >"$log"
openbox >"$work/openbox.log" 2>&1 &
wm_pid=$!
sleep 1
start_host --script "$here/window_watch.script"
wait_log "wait_layer mBtnGuestLogin after" 60
sleep 0.5
shot 01_title
# The guest button is drawn at (320, 140) of the 640 x 960 design area, y up: 820 px from the window's top.
xdotool mousemove --window "$wid" 320 820 click 1
wait_log "wait_layer TutorialMainLayer after" 60
sleep 0.5
press_key Down
shot 02_tutorial_focus
press_key Return
wait_log "wait_layer gamelayer after" 60
sleep 1
press_key Return
sleep 3.5
hold_key Left 0.5
shot 03_tutorial_aim
press_key Return
sleep 3.5
press_key c
wait_log "wait_layer LobbyMainLayer after" 60
sleep 1
shot 04_lobby

# A wide, low window: the design area is scaled by min(1000/640, 700/960) = 0.7292 and centred, with
# black bars left and right. The window first goes to the screen's corner, so all of it stays on the
# 1280 x 1024 screen (the X server keeps no pixels of a window's part beyond the screen's edge).
xdotool windowmove --sync "$wid" 0 0
xdotool windowsize --sync "$wid" 1000 700
sleep 1
shot 05_resized
[ "$(pixel 100 350)" = "0 0 0" ] || fail "the left bar is not black"
[ "$(pixel 900 350)" = "0 0 0" ] || fail "the right bar is not black"
[ "$(pixel 500 350)" != "0 0 0" ] || fail "nothing drawn in the middle"
# The shop tutorial's "Go to the shop" button sits at design (320, 327): 266.7 + 320 s, (960 - 327) s.
xdotool mousemove --window "$wid" 500 462 click 1
wait_log "wait_layer PopupUpgradeShop after" 10
sleep 0.5
shot 06_resized_click

# Minimised and restored; then another window takes the focus and gives it back.
background=$(count_log "goes to the background") foreground=$(count_log "goes to the foreground")
xdotool windowminimize --sync "$wid"
wait_more "goes to the background" "$background" 10
xdotool windowactivate --sync "$wid"
wait_more "goes to the foreground" "$foreground" 10
# The window manager focuses a new window as it opens.
background=$(count_log "goes to the background") foreground=$(count_log "goes to the foreground")
xcalc -geometry +1050+20 &
other_pid=$!
other=$(timeout 10 xdotool search --sync --classname '^xcalc$' | head -1)
[ -n "$other" ] || fail "the other window did not open"
xdotool windowactivate --sync "$other"
wait_more "goes to the background" "$background" 10
shot 07_unfocused
xdotool windowactivate --sync "$wid"
wait_more "goes to the foreground" "$foreground" 10
kill "$other_pid" 2>/dev/null || true
other_pid=""

# F11: the whole screen, then the window again.
press_key F11
sleep 1
shot 08_fullscreen
geometry=$(xdotool getwindowgeometry "$wid" | grep Geometry | awk '{print $2}')
[ "$geometry" = "1280x1024" ] || fail "full screen is $geometry, not the screen's 1280x1024"
press_key F11
sleep 1
stop_host

# The next start opens at the size the window was left at.
grep -q '"width" : 1000' "$work/data/window.json" || fail "the window size was not kept: $(cat "$work/data/window.json")"
start_host --frames 600
sleep 1
geometry=$(xdotool getwindowgeometry "$wid" | grep Geometry | awk '{print $2}')
stop_host
[ "$geometry" = "1000x700" ] || fail "the window reopened at $geometry, not 1000x700"
echo "window e2e: passed"
