#!/bin/sh
# The real program on an X server (Xvfb): its main window is a normal top-level window, which
# taskbars show (it used to be mapped as a modal dialog transient for the client leader); the
# period question ignores Esc and is answered by Yes; Esc then ends the program with status 0.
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

# Xvfb takes a free display number itself and writes it once it accepts clients.
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
wait_for test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
DISPLAY=:$(head -n 1 "$work/display")
export DISPLAY

QT_QPA_PLATFORM=xcb "$program" --port 0 &
app=$!
wait_for count_is 1 || fail "the main window did not show"
main=$windows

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

# Without a window manager nobody hands the focus back to the main window.
xdotool windowfocus "$main"
wait_for focus_is "$main" || fail "the main window did not take the focus again"
xdotool key Escape
wait_for program_ended || fail "Esc did not end the program"
wait "$app"
status=$?
app=
[ "$status" -eq 0 ] || fail "the program ended with status $status"
echo "passed"
