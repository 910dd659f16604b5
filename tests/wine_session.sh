#!/bin/sh
# Starts or ends the Wine session of a test run in $WINEPREFIX.
# Usage: wine_session.sh start|end WINESERVER WINE64 LOG
# Wine's server and services outlive the command that starts them, so their output goes to LOG:
# CTest would otherwise wait for them to close its pipe.
set -eu
action=$1 wineserver=$2 wine=$3 log=$4
: "${WINEPREFIX:?is not set: run the tests with ctest --preset windows}"

case "$action" in
  start)
    # A server left by an earlier command would not stay up between tests; replace it with one that does.
    "$wineserver" -k >/dev/null 2>&1 || true
    "$wineserver" -w >/dev/null 2>&1 || true
    "$wineserver" -p >"$log" 2>&1 </dev/null
    # Makes the prefix when it is missing and brings up its services once for every test.
    "$wine" wineboot -i >>"$log" 2>&1 </dev/null
    ;;
  end)
    "$wineserver" -k >>"$log" 2>&1 </dev/null || true
    "$wineserver" -w >>"$log" 2>&1 </dev/null || true
    ;;
esac
