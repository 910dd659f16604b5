#!/usr/bin/env bash
# The real Win32 operator dialog under Wine on a virtual X server, driven with the keyboard alone in
# the template's tab order; after each step GET /state from Linux shows what the operator did. The
# dialog opens centred on the screen and the About box on the dialog (both used to open in the
# corner); walking the open period list asks nothing until Enter chooses; No keeps the running
# period; after a start the focus moves on to the first score, and a stray key on the period box asks
# before it ends the half; Enter and Esc leave the program running (each of these used to end the
# period or the program);
# a control command with the key changes the score field the operator then goes on from. The
# question names what Yes does: "Start period now ?" for a period not yet played, a restart of the
# one that runs by its name, and a warning for one already played (each used to ask the plain one).
# Usage: dialog_keyboard_test.sh WINE64 VELMARCH_EXE WINEPREFIX QUESTION_TEXT_EXE [SCREENSHOT.png]
set -euo pipefail

wine64=$1
program=$2
export WINEPREFIX=$3
question_text=$4
screenshot=${5:-}
source "$(dirname "$0")/wine_desktop.sh"
source "$(dirname "$0")/dialog_driver.sh"

# The text of the open question, read from its window by a second Wine process.
question() { "$wine64" "$question_text" 2>/dev/null | tr -d '\r'; }
question_is() { [ "$(question)" = "$1" ]; }
# Waits until the question is open and asks exactly the given text.
expect_question() {
  wait_for 20 windows_are 2 || fail "no question opened where '$1' was expected"
  wait_for 20 question_is "$1" || fail "the question asks '$(question || true)', not '$1'"
  echo "question: $1"
}

# The centre of a window as "x y", from its frame's geometry.
centre_of() {
  xdotool getwindowgeometry --shell "$1" |
    awk -F= '/^X=/ {x=$2} /^Y=/ {y=$2} /^WIDTH=/ {w=$2} /^HEIGHT=/ {h=$2} END {printf "%d %d", x + w / 2, y + h / 2}'
}

# Fails unless a window's centre lies within a pixel or two of the given point.
expect_centred() {
  local x y
  read -r x y <<<"$(centre_of "$1")"
  [ $((x - $2)) -ge -2 ] && [ $((x - $2)) -le 2 ] && [ $((y - $3)) -ge -2 ] && [ $((y - $3)) -le 2 ] ||
    fail "$4 is centred at $x,$y, not at $2,$3"
}

start_program
expect_centred "$dialog" 400 300 "the dialog"
# The focus starts in the period box. Tab order: period, clock, hour, minute, second, tenths,
# additional minutes, "Update addition time", score 1, score 2, "Run at port:". The shoot-out's
# buttons, hidden without penalties in the format, take no part in it.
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
# Enter after typing a score, and Esc, change nothing but the score.
keys_keep_it_running Tab 4 Return
expect_state "4 2 0 0 5"
keys_keep_it_running Escape

# Back to the period box; F4 opens its list and Down walks it to "Time 2" without a question.
keys shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab
keys_keep_it_running F4 Down Down
# Enter chooses, and the question's default answer is Yes.
keys Return
expect_question "Start period now ?"
keys Return
wait_for 20 windows_are 1 || fail "the period question did not close"

# The second period runs from now: its match time counts up from 45:00, with no overtime.
scores="4 2"
running() { [[ "$(state)" =~ ^$scores\ ([0-9]+)\ 0\ 5$ ]] && [ "${BASH_REMATCH[1]}" -gt 2700 ] && [ "${BASH_REMATCH[1]}" -lt 5400 ]; }
wait_for 20 running || fail "the period did not start: '$(state || true)'"
echo "state: $(state)"
# The focus has moved on to the first score: a stray Up steps the score, not the period.
keys Up
scores="5 2"
wait_for 20 running || fail "Up after the start did not step the first score: '$(state || true)'"
windows_are 1 || fail "Up after the start asked a question"
# Back to the period box. Home there selects "No time" and asks first; No keeps the half running.
keys shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab
keys Home
expect_question "End Time 2 now ?"
keys n
wait_for 20 windows_are 1 || fail "No did not close the end question"
running || fail "No to the end question ended the period: '$(state || true)'"
echo "state after No to the end: $(state)"
# Up in the closed box selects "Time 1", not yet played, and asks; No keeps the second period running.
keys Up
expect_question "Start period now ?"
keys n
wait_for 20 windows_are 1 || fail "No did not close the question"
running || fail "No ended the running period: '$(state || true)'"
echo "state after No: $(state)"
# Enter on the running "Time 2" in the open list asks to restart it by its name; No keeps it running.
keys F4 Return
expect_question "Restart Time 2 from 00:00 ?"
keys n
wait_for 20 windows_are 1 || fail "No did not close the restart question"
running || fail "No to the restart changed the period: '$(state || true)'"
# Esc closes the open list without a choice: no question, and the box shows "Time 2" again, so that
# Down in the closed box, past the last entry, changes nothing and asks nothing.
keys_keep_it_running F4 Up Escape
keys_keep_it_running Down
running || fail "Esc in the open list changed the period: '$(state || true)'"

# At the break, "Time 2" again has been played: the question says so, and No keeps the break.
keys Home
expect_question "End Time 2 now ?"
keys Return
expect_state "5 2 0 0 5"
keys F4 Down Down Return
expect_question "Time 2 has been played. Start it again from 00:00 ?"
keys n
wait_for 20 windows_are 1 || fail "No did not close the question of a period played"
expect_state "5 2 0 0 5"

if [ -n "$screenshot" ]; then
  geometry=$(xdotool getwindowgeometry --shell "$dialog" |
    awk -F= '/^X=/ {x=$2} /^Y=/ {y=$2} /^WIDTH=/ {w=$2} /^HEIGHT=/ {h=$2} END {printf "%dx%d+%d+%d", w, h, x, y}')
  import -window root -crop "$geometry" +repage "$screenshot"
fi

end_with alt_f4

# A second run starts from the defaults again. The window menu's last item opens the About box,
# centred on the dialog, whose OK takes Enter; then the window menu's Close ends the dialog.
about_window() { xdotool search --onlyvisible --name '^About Velmarch$' 2>/dev/null; }
about_open() { about_window >/dev/null; }
about_closed() { ! about_open; }
# C is the mnemonic of the window menu's Close.
close_from_window_menu() { keys alt+space c; }
start_program
keys alt+space Up Return
wait_for 20 about_open || fail "the About box did not open from the window menu"
read -r dialog_x dialog_y <<<"$(centre_of "$dialog")"
expect_centred "$(about_window)" "$dialog_x" "$dialog_y" "the About box"
keys Return
wait_for 20 about_closed || fail "OK did not close the About box"
wait_for 10 focus_dialog || fail "the dialog did not take the focus back"
end_with close_from_window_menu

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
end_with alt_f4

# With --control the program makes its key file; a command with the key changes the score field at
# once, and the operator's next key press in that field starts from the new value.
key_file=$work/control.key
start_program "0 0 0 0 0" --control "$key_file"
key=$(tr -d '[:space:]' <"$key_file")
[ ${#key} -eq 40 ] || fail "the key file holds '$key'"
control() {
  curl -s --max-time 10 -o "$work/control.reply" -w '%{http_code}' -X POST -H 'Content-Type: application/json' \
    "$@" -d '{"add":1}' "http://127.0.0.1:$port/control/score2"
}
[ "$(control -H 'Authorization: Bearer wrong')" = 401 ] || fail "a wrong key was not refused"
[ "$(control -H "Authorization: Bearer $key")" = 200 ] || fail "the command failed: $(cat "$work/control.reply")"
grep -q '"score2":1' "$work/control.reply" || fail "the reply does not show the change: $(cat "$work/control.reply")"
expect_state "0 1 0 0 0"
keys Tab Tab Tab Tab Tab Tab Tab Tab Tab Up
expect_state "0 2 0 0 0"
end_with alt_f4
echo "PASS"
