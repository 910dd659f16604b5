#!/usr/bin/env bash
# The real Windows program with --mqtt under Wine, publishing to a Mosquitto broker of the Linux host
# on loopback: "online" and the match as retained messages, a score typed in the dialog, "offline"
# from the program itself on a clean end, and from the broker's will when the program is killed; a
# broker that is down shows in the title, with no box that holds publication up.
# Usage: mqtt_process_test.sh WINE64 VELMARCH_EXE WINEPREFIX MOSQUITTO MOSQUITTO_SUB
set -euo pipefail

wine64=$1
program=$2
export WINEPREFIX=$3
mosquitto=$4
mosquitto_sub=$5
source "$(dirname "$0")/wine_desktop.sh"

prefix=wine-e2e/pitch-1
broker_pid=''
broker_port=$(free_port)
[ -n "$broker_port" ] || fail "no free port for the broker"
printf 'listener %s 127.0.0.1\nallow_anonymous true\npersistence false\nlog_dest none\n' "$broker_port" \
  >"$work/mosquitto.conf"
"$mosquitto" -c "$work/mosquitto.conf" >/dev/null 2>&1 &
broker_pid=$!
trap 'kill "$broker_pid" 2>/dev/null || true; cleanup' EXIT

# The retained payload of PREFIX/TOPIC, or nothing when there is none.
retained() { "$mosquitto_sub" -h 127.0.0.1 -p "$broker_port" -t "$prefix/$1" -C 1 -W 2 2>/dev/null || true; }

retained_is() { [ "$(retained "$1")" = "$2" ]; }

# Waits until PREFIX/TOPIC holds exactly the given payload.
expect_retained() {
  wait_for 30 retained_is "$1" "$2" || fail "expected $prefix/$1 '$2', last seen '$(retained "$1")'"
  echo "$prefix/$1: $2"
}

broker_up() { "$mosquitto_sub" -h 127.0.0.1 -p "$broker_port" -t '$SYS/#' -C 1 -W 1 >/dev/null 2>&1; }
wait_for 30 broker_up || fail "the broker did not start"

# Starts the program publishing to the broker and waits until its dialog has the focus.
start_program() {
  "$wine64" "$program" --port "$(free_port)" --mqtt "mqtt://127.0.0.1:$broker_port/$prefix" 2>"$work/errors" &
  program_pid=$!
  wait_for 60 windows_are 1 || fail "the dialog did not open"
  dialog=$(xdotool search --onlyvisible --name '^Velmarch$')
  wait_for 10 focus_dialog || fail "the dialog did not take the focus"
}

start_program
expect_retained status online
expect_retained state "0 0 0 0 0"
# The first score: the focus starts in the period box, score 1 is the ninth field in tab order.
keys Tab Tab Tab Tab Tab Tab Tab Tab 3
expect_retained state "3 0 0 0 0"
[[ "$(retained match)" == *'"score1":3'* ]] || fail "$prefix/match does not carry the score: '$(retained match)'"

# A clean end says goodbye itself. Alt+F4 ends the program (Esc no longer does); the focus is in a
# field, not in the period box, whose Wine combo box would swallow the Alt key.
keys alt+F4
wait_for 30 process_gone || fail "Alt+F4 did not end the program"
status=0
wait "$program_pid" || status=$?
program_pid=''
[ "$status" -eq 0 ] || fail "exit status $status after Alt+F4"
expect_retained status offline

# Killed outright, the program cannot: the broker's last will does.
start_program
expect_retained status online
kill -KILL "$program_pid"
wait "$program_pid" 2>/dev/null || true
program_pid=''
expect_retained status offline

# Started without a console or standard error, as from Explorer, while the broker is down: every
# broker condition used to open a box, and nothing was published until someone clicked it. The
# title shows the broker's state; a score typed meanwhile reaches the broker once it is back.
kill "$broker_pid"
wait "$broker_pid" 2>/dev/null || true
# Without standard error (Wine cannot start the program with standard output closed too).
"$wine64" "$program" --port "$(free_port)" --mqtt "mqtt://127.0.0.1:$broker_port/$prefix" >/dev/null 2>&- &
program_pid=$!
offline_title() { xdotool search --onlyvisible --name '^Velmarch - broker offline$' >/dev/null 2>&1; }
wait_for 60 offline_title || fail "the title does not say the broker is offline"
# The box, had one opened, would be captioned "Velmarch" and have come with the report, before the title.
windows_are 0 || fail "a message box opened"
dialog=$(xdotool search --onlyvisible --name '^Velmarch - broker offline$')
wait_for 10 focus_dialog || fail "the dialog did not take the focus"
keys Tab Tab Tab Tab Tab Tab Tab Tab 4
"$mosquitto" -c "$work/mosquitto.conf" >/dev/null 2>&1 &
broker_pid=$!
wait_for 30 broker_up || fail "the broker did not start again"
expect_retained state "4 0 0 0 0"
wait_for 30 windows_are 1 || fail "the title did not return to Velmarch, or a box is open"
echo "PASS"
