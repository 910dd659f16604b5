#!/usr/bin/env bash
# Checks the Windows download as a user gets it: unpacks the zip into an empty folder, lists what it
# holds, fails unless it holds exactly the program, README-Windows.txt and THIRD-PARTY-NOTICES.txt
# with every linked library's licence, and runs `velmarch.exe --version` from there under wine64.
# Usage: check_download.sh ZIP VERSION WINEPREFIX
set -euo pipefail

zip=$(realpath "$1")
version=$2
export WINEPREFIX=$(realpath -m "$3")
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine64=$(command -v wine64 || echo /usr/lib/wine/wine64)

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
(cd "$unpacked" && cmake -E tar xf "$zip")
echo "$(basename "$zip") holds:"
(cd "$unpacked" && find . -type f -printf '%10s  %P\n' | sort -k2)

folder=$unpacked/velmarch-$version-win64
expected=$'README-Windows.txt\nTHIRD-PARTY-NOTICES.txt\nvelmarch.exe'
held=$(cd "$folder" 2>/dev/null && find . -type f -printf '%P\n' | sort) || fail "no folder velmarch-$version-win64 in the zip"
[ "$held" = "$expected" ] || fail "the zip should hold exactly: $(echo $expected)"

# One heading per component whose licence the notices carry.
for component in libevent mosquitto mingw-w64-runtime winpthreads; do
  grep -q "^$component: " "$folder/THIRD-PARTY-NOTICES.txt" || fail "THIRD-PARTY-NOTICES.txt lacks $component"
done
grep -q -- "--journal" "$folder/README-Windows.txt" || fail "README-Windows.txt does not describe the options"

# From the unpacked folder, as a user would start it.
answer=$(cd "$folder" && "$wine64" ./velmarch.exe --version </dev/null 2>&1 | tr -d '\r')
[ "$answer" = "velmarch $version" ] || fail "velmarch.exe --version said '$answer'"
echo "velmarch.exe --version: $answer"
echo "PASS"
