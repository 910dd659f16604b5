#!/usr/bin/env bash
# The real Win32 operator dialog under Wine on a virtual X server, driven with the keyboard alone in
# the template's tab order; after each step GET /state from Linux shows what the operator did.
# Usage: dialog_keyboard_test.sh WINE64 VELMARCH_EXE WINEPREFIX [SCREENSHOT.png]
set -euo pipefail

wine64=$1
program=$2
export WINEPREFIX=$3
screenshot=${4:-}
source "$(dirname "$0")/wine_desktop.sh"

state() { curl -s --max-time 5 "http://127.0.0.1:$port/state"; }

state_is() { [ "$(state)" = "$1" ]; }

# Waits until GET /state answers exactly the given report.
expect_state() {
  wait_for 20 state_is "$1" || fail "expected state '$1', last seen '$(state || true)'"
  echo "state: $1"
}

port_released() { ! curl -s --max-time 2 -o /dev/null "http://127.0.0.1:$port/state"; }

# Starts the program on a free port with any further options, and waits until its dialog has the
# focus and the server answers with the given first state (the defaults unless a journal says more).
start_program() {
  local first=${1:-0 0 0 0 0}
  shift || true
  port=$(free_port)
  [ -n "$port" ] || fail "no free port"
  "$wine64" "$program" --port "$port" "$@" &
  program_pid=$!
  wait_for 60 windows_are 1 || fail "the dialog did not open"
  dialog=$(xdotool search --onlyvisible --name '^Velmarch$')
  wait_for 10 focus_dialog || fail "the dialog did not take the focus"
  expect_state "$first"
}

# Ends the dialog with a key or an action; the program ends with status 0 and the port is free again.
end_with() {
  if declare -F "$1" >/dev/null; then "$1"; else keys "$1"; fi
  wait_for 30 process_gone || fail "$1 did not end the program"
  local status=0
  wait "$program_pid" || status=$?
  program_pid=''
  [ "$status" -eq 0 ] || fail "exit status $status after $1"
  wait_for 10 port_released || fail "port $port still answers after $1"
}

start_program
# The focus starts in the period box. Tab order: period, clock, hour, minute, second, tenths,
# additional minutes, "Update addition time", score 1, score 2, "Run at port:".
keys Tab Tab Tab Tab Tab Tab Tab Tab
keys 3
expect_state "3 0 0 0 0"
keys Tab 2
expect_state "3 2 0 0 0"

# Back to the additional minutes: typing and the up-down's arrow key publish nothing on their own...
keys shift+Tab shift+Tab shift+Tab 4 Up
sleep 1
expect_state "3 2 0 0 0"
# ...until the button is pressed: Enter on the focused button presses it and leaves the dialog open.
keys Tab Return
expect_state "3 2 0 0 5"
process_gone && fail "Enter on the button ended the dialog"

# Back to the period box; Down selects "Time 1", and the question's default answer is Yes.
keys shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab Down
wait_for 20 windows_are 2 || fail "the period question did not open"
keys Return
wait_for 20 windows_are 1 || fail "the period question did not close"

# The first period runs from now: its match time leaves 0 and counts up, with no overtime.
running() { [[ "$(state)" =~ ^3\ 2\ ([1-9][0-9]*)\ 0\ 5$ ]] && [ "${BASH_REMATCH[1]}" -lt 2700 ]; }
wait_for 20 running || fail "the period did not start: '$(state || true)'"
echo "state: $(state)"

if [ -n "$screenshot" ]; then
  geometry=$(xdotool getwindowgeometry --shell "$dialog" |
    awk -F= '/^X=/ {x=$2} /^Y=/ {y=$2} /^WIDTH=/ {w=$2} /^HEIGHT=/ {h=$2} END {printf "%dx%d+%d+%d", w, h, x, y}')
  import -window root -crop "$geometry" +repage "$screenshot"
fi

end_with Escape

# A second run starts from the defaults again. The window menu's last item opens the About box,
# whose OK takes Enter; then Enter in an edit field ends the dialog.
about_open() { xdotool search --onlyvisible --name '^About Velmarch$' >/dev/null 2>&1; }
about_closed() { ! about_open; }
start_program
keys alt+space Up Return
wait_for 20 about_open || fail "the About box did not open from the window menu"
keys Return
wait_for 20 about_closed || fail "OK did not close the About box"
wait_for 10 focus_dialog || fail "the dialog did not take the focus back"
keys Tab Tab 1
end_with Return

# The close box, at the right end of the caption that Wine draws, ends it too; with --journal the
# score typed before it is there again in the next run.
click_close_box() {
  local width
  width=$(xdotool getwindowgeometry --shell "$dialog" | awk -F= '/^WIDTH=/ {print $2}')
  xdotool mousemove --window "$dialog" $((width - 12)) 11 click 1
}
journal=$work/match.journal
start_program "0 0 0 0 0" --journal "$journal"
keys Tab Tab Tab Tab Tab Tab Tab Tab 7
expect_state "7 0 0 0 0"
end_with click_close_box
start_program "7 0 0 0 0" --journal "$journal"
end_with Escape
echo "PASS"
