#!/usr/bin/env bash
# Runs a Windows test program under Wine on a virtual X server, for tests whose windows need a display.
# Usage: on_wine_desktop.sh WINE64 WINEPREFIX PROGRAM [ARGUMENT...]
set -euo pipefail

wine64=$1
export WINEPREFIX=$2
shift 2
source "$(dirname "$0")/wine_desktop.sh"
"$wine64" "$@"
