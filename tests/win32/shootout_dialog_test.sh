#!/usr/bin/env bash
# The real Win32 dialog under Wine with --format 2x40+2x10+pen, played to a decided shoot-out as an
# operator would: the period list walks past the third entry without asking, "Penalties" asks and
# starts the shoot-out, and each kick is recorded with Space, Enter or a click on its button. After
# each step /state and /match.json from Linux show the shoot-out's standing; a decided shoot-out
# greys the kick buttons (a click on them records nothing) and hands the focus to the first score,
# where a second Space meant for the deciding kick changes nothing; "Undo kick", tabbed to, reopens
# it; the match score never moves, and Enter and Esc never end the program.
# Usage: shootout_dialog_test.sh WINE64 VELMARCH_EXE WINEPREFIX
set -euo pipefail

wine64=$1
program=$2
export WINEPREFIX=$3
source "$(dirname "$0")/wine_desktop.sh"
source "$(dirname "$0")/dialog_driver.sh"

# /match.json in one line: the period's name, the clock face, the goals, each team's kicks, whose
# kick is next and whether it is decided ("none" before the shoot-out has begun).
standing() {
  curl -s --max-time 5 "http://127.0.0.1:$port/match.json" | python3 -c '
import json, sys
match = json.load(sys.stdin)
pens = match["shootout"]
line = [match["periodName"], match["clock"]]
if pens is None:
    line.append("none")
else:
    line += ["goals %d-%d" % (pens["goals1"], pens["goals2"]), " ".join(["1:"] + pens["kicks1"]),
             " ".join(["2:"] + pens["kicks2"]), "next %d" % pens["next"],
             "winner %d" % pens["winner"] if pens["decided"] else "open"]
print(" | ".join(line))' 2>/dev/null || true
}

standing_is() { [ "$(standing)" = "$1" ]; }

# Waits until /match.json shows exactly the given standing, and the match score and time stand still
# at the end of the last period with a clock (0 0 6000 0 0).
expect_standing() {
  wait_for 20 standing_is "$1" || fail "expected '$1', last seen '$(standing)'"
  state_is "0 0 6000 0 0" || fail "the shoot-out moved /state: '$(state)'"
  echo "match: $1"
}

# A click in the middle of a control of the template, given its rectangle in dialog units. Wine
# draws the frame and caption itself: the client area, the template's 273 x 145 dialog units, lies
# inside a 4-pixel frame under a 19-pixel caption.
frame=4
caption=19
click_control() {
  local x=$1 y=$2 w=$3 h=$4 width height
  read -r width height <<<"$(xdotool getwindowgeometry --shell "$dialog" |
    awk -F= '/^WIDTH=/ {w=$2} /^HEIGHT=/ {h=$2} END {print w, h}')"
  local client_width=$((width - 2 * frame)) client_height=$((height - 2 * frame - caption))
  xdotool mousemove --window "$dialog" $((frame + (2 * x + w) * client_width / (2 * 273))) \
    $((frame + caption + (2 * y + h) * client_height / (2 * 145))) click 1
}
kick1_scored() { click_control 7 97 30 14; }
kick2_scored() { click_control 200 97 30 14; }
kick2_missed() { click_control 232 97 30 14; }

start_program "0 0 0 0 0" --format 2x40+2x10+pen
wait_for 20 standing_is " | --- | none" || fail "expected no period, last seen '$(standing)'"

# The list holds six entries: Down walks it to "Extra 2" without a question, Enter chooses, Yes starts.
keys_keep_it_running F4 Down Down Down Down
keys Return
wait_for 20 windows_are 2 || fail "the period question did not open for Extra 2"
keys Return
wait_for 20 windows_are 1 || fail "the period question did not close"
extra_time() { [[ "$(state)" =~ ^0\ 0\ ([0-9]+)\ 0\ 0$ ]] && [ "${BASH_REMATCH[1]}" -ge 5400 ] &&
  [ "${BASH_REMATCH[1]}" -lt 6000 ]; }
wait_for 20 extra_time || fail "Extra 2 did not start: '$(state || true)'"
[[ "$(standing)" =~ ^Extra\ 2\ \|\ 90:0[0-9].[0-9]\ \|\ none$ ]] || fail "Extra 2 shows '$(standing)'"
echo "match: $(standing)"

# The start put the focus on the first score; back to the period box, where Down selects
# "Penalties" and asks first.
keys shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab
keys Down
wait_for 20 windows_are 2 || fail "the period question did not open for Penalties"
keys Return
wait_for 20 windows_are 1 || fail "the period question did not close"
expect_standing "Penalties | Pens 0-0 | goals 0-0 | 1: | 2: | next 1 | open"

# From the first score, Tab passes the second and reaches the first team's "Scored"; Space presses it.
keys Tab Tab space
expect_standing "Penalties | Pens 1-0 | goals 1-0 | 1: scored | 2: | next 2 | open"
# A click on the second team's "Scored" records its kick, and leaves the focus on that button.
kick2_scored
expect_standing "Penalties | Pens 1-1 | goals 1-1 | 1: scored | 2: scored | next 1 | open"
# Back two buttons to the first team's "Scored": Enter on the focused button presses it.
keys shift+Tab shift+Tab Return
expect_standing "Penalties | Pens 2-1 | goals 2-1 | 1: scored scored | 2: scored | next 2 | open"
process_gone && fail "Enter on a kick button ended the dialog"
# On past the first team's "Missed" and the second's "Scored" to its "Missed".
keys Tab Tab Tab space
expect_standing "Penalties | Pens 2-1 | goals 2-1 | 1: scored scored | 2: scored missed | next 1 | open"
kick1_scored
expect_standing "Penalties | Pens 3-1 | goals 3-1 | 1: scored scored scored | 2: scored missed | next 2 | open"
kick2_missed
expect_standing \
  "Penalties | Pens 3-1 | goals 3-1 | 1: scored scored scored | 2: scored missed missed | next 1 | open"
# The fourth goal decides it: Team 2 cannot catch up with the two kicks it has left.
decided="Penalties | Pens 4-1 Team 1 | goals 4-1 | 1: scored scored scored scored | 2: scored missed missed"
decided+=" | next 2 | winner 1"
# From the second team's "Missed" back three buttons to the first team's "Scored".
keys shift+Tab shift+Tab shift+Tab space
expect_standing "$decided"
# The focus went on to the first score, which takes only digits: a second Space, as from a double
# press on the deciding kick, and an Enter change nothing.
keys_keep_it_running space Return
expect_standing "$decided"

# Decided, the kick buttons are grey: a click on one records nothing.
kick2_scored
sleep 1
expect_standing "$decided"
# Tab passes the second score and the grey buttons by to "Undo kick": Space there reopens the
# shoot-out, and the kick buttons work again.
keys Tab Tab space
reopened="Penalties | Pens 3-1 | goals 3-1 | 1: scored scored scored | 2: scored missed missed | next 1 | open"
expect_standing "$reopened"
kick1_scored
expect_standing "$decided"
# The clicked button went grey and handed the focus to the first score again. Tab to the undo, and
# Shift+Tab from it passes the grey buttons by: Up steps the second score, which the shoot-out
# leaves alone, and Down takes it back.
keys Tab Tab shift+Tab Up
expect_state "0 1 6000 0 0"
keys Down
expect_standing "$decided"
# Tab passes them by again to the undo; Enter on it presses it too, and Esc changes nothing.
keys_keep_it_running Tab Return
expect_standing "$reopened"
keys_keep_it_running Escape
expect_standing "$reopened"

end_with alt_f4
echo "PASS"
