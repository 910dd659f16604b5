#!/usr/bin/env bash
# Checks the Windows download as a user gets it: unpacks the zip into an empty folder, lists what it
# holds, fails unless it holds exactly the program, LICENSE.txt (Velmarch's Apache License 2.0),
# README-Windows.txt and THIRD-PARTY-NOTICES.txt with every linked library's copyright notice and
# licence, and runs `velmarch.exe --version` and `velmarch.exe /?` from there under wine64.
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
expected=$'LICENSE.txt\nREADME-Windows.txt\nTHIRD-PARTY-NOTICES.txt\nvelmarch.exe'
held=$(cd "$folder" 2>/dev/null && find . -type f -printf '%P\n' | sort) || fail "no folder velmarch-$version-win64 in the zip"
[ "$held" = "$expected" ] || fail "the zip should hold exactly: $(echo $expected)"

# Each component's files, under their headings, hold its own copyright notice as its source states it
# (a licence template's notice, such as the Eclipse Foundation's, is not the library's own).
notices=$(tr -d '\r' <"$folder/THIRD-PARTY-NOTICES.txt")
declare -A notice=(
  [libevent]='Copyright (c) 2000-2007 Niels Provos'
  [mosquitto]='Copyright (c) 2009-2020 Roger Light'
  [mingw-w64-runtime]='Copyright (c) 2009, 2010, 2011, 2012, 2013 by the mingw-w64 project'
  [winpthreads]='Copyright (c) 2011 mingw-w64 project'
)
headings="^($(IFS='|'; echo "${!notice[*]}")): "
for component in "${!notice[@]}"; do
  grep -q "^$component: " <<<"$notices" || fail "THIRD-PARTY-NOTICES.txt lacks $component"
  # The text from the component's first heading to the next component's.
  section=$(awk -v c="$component" -v headings="$headings" '$0 ~ headings { on = index($0, c ": ") == 1 } on' <<<"$notices")
  grep -qF "${notice[$component]}" <<<"$section" || fail "THIRD-PARTY-NOTICES.txt lacks $component's notice '${notice[$component]}'"
done
grep -q "Apache License" "$folder/LICENSE.txt" && grep -q "Version 2.0, January 2004" "$folder/LICENSE.txt" ||
  fail "LICENSE.txt is not the Apache License 2.0"
readme=$(tr -d '\r' <"$folder/README-Windows.txt")
for text in --journal --control "Run anyway" '/control/score1' '{"add": 1}' '/?'; do
  grep -qF -- "$text" <<<"$readme" || fail "README-Windows.txt does not mention $text"
done
grep -qiE "end it with (enter|esc)" <<<"$readme" && fail "README-Windows.txt says Enter or Esc ends the program"

# From the unpacked folder, as a user would start it.
answer=$(cd "$folder" && "$wine64" ./velmarch.exe --version </dev/null 2>&1 | tr -d '\r')
[ "$answer" = "velmarch $version" ] || fail "velmarch.exe --version said '$answer'"
echo "velmarch.exe --version: $answer"
help=$(cd "$folder" && "$wine64" ./velmarch.exe '/?' </dev/null 2>&1 | tr -d '\r')
[[ "$help" == "Usage: velmarch [options]"* ]] || fail "velmarch.exe /? said '$help'"
echo "velmarch.exe /?: the help"
echo "PASS"
