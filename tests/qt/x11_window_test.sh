#!/usr/bin/env bash
# The real program on an X server (Xvfb): its main window is a normal top-level window, which
# taskbars show (it used to be mapped as a modal dialog transient for the client leader), centred on
# the screen (it used to open in the corner); the period question ignores Esc and is answered by
# Yes; walking the open period list asks nothing until Enter chooses, and No then keeps the running
# period; Enter and Esc leave the program running (they used to end it); SIGTERM ends it with status 0.
# Usage: x11_window_test.sh PATH-TO-VELMARCH. Exit status 77 (skipped) when a tool is missing.
set -u

program=$1
for tool in Xvfb xprop xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "skipped: $tool is not installed (Debian packages xvfb, x11-utils, xdotool)"
    exit 77
  fi
done

work=$(mktemp -d)
xvfb=
app=
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null && wait "$app"
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  exit 1
}

# Runs the command until it succeeds, for 30 s at most.
wait_for() {
  tries=0
  until "$@"; do
    tries=$((tries + 1))
    [ "$tries" -lt 300 ] || return 1
    sleep 0.1
  done
}

# The program's visible windows captioned "Velmarch", one per line, into $windows.
find_windows() {
  windows=$(xdotool search --onlyvisible --name '^Velmarch$' 2>/dev/null | sort)
}
count_is() {
  find_windows
  [ "$(printf '%s' "$windows" | grep -c .)" -eq "$1" ]
}
focus_is() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
program_ended() { ! kill -0 "$app" 2>/dev/null; }

# A port nobody listens on now, within the port field's range.
pick_port() {
  for _ in $(seq 50); do
    port=$((20000 + RANDOM % 12000))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then return 0; fi
  done
  return 1
}
# The state report, through bash's own /dev/tcp: no HTTP client is needed.
state() {
  local reply
  exec 3<>"/dev/tcp/127.0.0.1/$port" || return 1
  printf 'GET /state HTTP/1.0\r\n\r\n' >&3
  reply=$(cat <&3)
  exec 3<&-
  printf '%s' "${reply##*$'\r\n'}"
}
# The first period runs: its match time has left 0 and has not reached the second period's 45:00.
first_period_runs() {
  [[ "$(state)" =~ ^0\ 0\ ([0-9]+)\ 0\ 0$ ]] && [ "${BASH_REMATCH[1]}" -gt 0 ] && [ "${BASH_REMATCH[1]}" -lt 2700 ]
}
# The program is still there, with its one window, a moment after a key that must not end it.
still_running() {
  sleep 0.5
  ! program_ended && count_is 1
}

# Xvfb takes a free display number itself and writes it once it accepts clients.
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
wait_for test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
DISPLAY=:$(head -n 1 "$work/display")
export DISPLAY
# A client must get in before the program starts: under load the first connection has been refused.
wait_for xprop -root _NET_SUPPORTED >/dev/null 2>&1 || fail "Xvfb took no client: $(cat "$work/xvfb.log")"

pick_port || fail "no free port"
start_program() {
  QT_QPA_PLATFORM=xcb "$program" --port "$port" 2>"$work/program.log" &
  app=$!
}
shown_or_ended() { count_is 1 || program_ended; }
start_program
wait_for shown_or_ended
if program_ended; then
  # Under a loaded test run the program's first X connection has been refused now and then; a
  # second start tells that apart from a program that cannot show its window.
  xvfb_state=$(kill -0 "$xvfb" 2>/dev/null && echo running || echo gone)
  echo "the program ended before its window showed (Xvfb $xvfb_state): $(cat "$work/program.log")"
  wait "$app"
  start_program
fi
wait_for count_is 1 || fail "the main window did not show: $(cat "$work/program.log") (Xvfb: $(cat "$work/xvfb.log"))"
main=$windows

# Centred on the 800x600 screen, to the pixel that halving an odd size leaves.
eval "$(xdotool getwindowgeometry --shell "$main")"
[ $((X + WIDTH / 2 - 400)) -ge -1 ] && [ $((X + WIDTH / 2 - 400)) -le 1 ] &&
  [ $((Y + HEIGHT / 2 - 300)) -ge -1 ] && [ $((Y + HEIGHT / 2 - 300)) -le 1 ] ||
  fail "the main window is not centred: ${WIDTH}x${HEIGHT} at $X,$Y"

properties=$(xprop -id "$main" _NET_WM_WINDOW_TYPE WM_TRANSIENT_FOR _NET_WM_STATE)
echo "$properties"
echo "$properties" | grep -q '_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_NORMAL$' ||
  fail "the main window is not of type NORMAL"
echo "$properties" | grep -q 'WM_TRANSIENT_FOR:  not found' || fail "the main window is transient"
if echo "$properties" | grep -q '_NET_WM_STATE_MODAL'; then fail "the main window is modal"; fi

# The period box has the focus: Down selects "Time 1" and asks the question in a second window.
xdotool windowfocus "$main"
wait_for focus_is "$main" || fail "the main window did not take the focus"
xdotool key Down
wait_for count_is 2 || fail "the period question did not open"
question=$(printf '%s\n' "$windows" | grep -vx "$main")
xprop -id "$question" WM_TRANSIENT_FOR | grep -q "window id # " || fail "the question is not the dialog's"
# Motif hints: flags, functions, ...; flag 0x1 says the functions are given, function 0x20 is Close.
# shellcheck disable=SC2046  # the words of the hint are wanted as separate arguments
set -- $(xprop -id "$question" _MOTIF_WM_HINTS | sed -n 's/^.*= //p' | tr -d ',')
if [ $# -lt 2 ] || [ $(($1 & 0x1)) -eq 0 ] || [ $(($2 & 0x20)) -ne 0 ]; then
  fail "the question offers a close box"
fi
wait_for focus_is "$question" || fail "the question did not take the focus"
xdotool key Escape
sleep 0.5  # a box that took Esc for No would close at once; give that time to show
count_is 2 || fail "Esc closed the question"
xdotool key Return
wait_for count_is 1 || fail "Enter (Yes) did not answer the question"
wait_for first_period_runs || fail "the first period did not start: '$(state)'"

# Without a window manager nobody hands the focus back to the main window.
xdotool windowfocus "$main"
wait_for focus_is "$main" || fail "the main window did not take the focus again"
# A start leaves the focus on the first score, so a stray key cannot end the half; eight times
# Shift+Tab walks back to the period box. F4 opens the period list; walking it to "Time 2" asks
# nothing, Enter chooses and asks.
xdotool key shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab
xdotool key F4 Down
still_running || fail "walking the open list asked the question"
xdotool key Return
wait_for count_is 2 || fail "choosing in the list did not ask the question"
question=$(printf '%s\n' "$windows" | grep -vx "$main")
wait_for focus_is "$question" || fail "the question did not take the focus"
xdotool key n
wait_for count_is 1 || fail "No did not answer the question"
first_period_runs || fail "No ended the running period: '$(state)'"

# Enter after typing a score, and Esc, leave the program and its feed running.
xdotool windowfocus "$main"
wait_for focus_is "$main" || fail "the main window did not take the focus again"
xdotool key Tab Tab Tab Tab Tab Tab Tab Tab 3 Return
still_running || fail "Enter ended the program"
xdotool key Escape
still_running || fail "Esc ended the program"
[[ "$(state)" =~ ^3\ 0\  ]] || fail "the score typed before Enter was not served: '$(state)'"

kill -TERM "$app"
wait_for program_ended || fail "SIGTERM did not end the program"
wait "$app"
status=$?
app=
[ "$status" -eq 0 ] || fail "the program ended with status $status"
echo "passed"
