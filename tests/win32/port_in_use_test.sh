#!/usr/bin/env bash
# Two copies of the real Windows program under Wine with the same --port: the second used to show
# "Run at port:" ticked and serve nothing. Its title now says the port is in use, no box opens,
# and the first copy goes on serving the port.
# Usage: port_in_use_test.sh WINE64 VELMARCH_EXE WINEPREFIX
set -euo pipefail

wine64=$1
program=$2
export WINEPREFIX=$3
source "$(dirname "$0")/wine_desktop.sh"

port=$(free_port)
[ -n "$port" ] || fail "no free port"
"$wine64" "$program" --port "$port" >/dev/null 2>&1 &
first_pid=$!
trap 'kill "$first_pid" 2>/dev/null || true; cleanup' EXIT
wait_for 60 windows_are 1 || fail "the first dialog did not open"
serves() { curl -sf "http://127.0.0.1:$port/state" >/dev/null; }
wait_for 30 serves || fail "the first copy does not serve port $port"

"$wine64" "$program" --port "$port" >/dev/null 2>&1 &
program_pid=$!
in_use_title() { xdotool search --onlyvisible --name "^Velmarch - port $port is in use\$" >/dev/null 2>&1; }
wait_for 60 in_use_title || fail "the second copy's title does not say port $port is in use"
windows_are 1 || fail "a message box opened, or the first dialog went"
serves || fail "the first copy stopped serving port $port"
echo "PASS"
