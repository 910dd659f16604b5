# Shared by the tests that run the real Windows program under Wine on a virtual X server: sourced,
# with WINE64 and WINEPREFIX set. Starts Xvfb, makes the prefix when it is missing, and ends both on exit.

export WINEDEBUG=-all
# No Mono or Gecko installer prompts in a fresh prefix: the program needs neither.
export WINEDLLOVERRIDES="mscoree=;mshtml="
wineserver=$(dirname "$wine64")/wineserver

work=$(mktemp -d)
xvfb_pid='' program_pid=''

cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  "$wineserver" -k 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Retries a command every 0.2 s for at most the given seconds; false if it never succeeded.
wait_for() {
  local tries=$(($1 * 5))
  shift
  until "$@"; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.2
  done
}

# A port that is free now, below the range the system hands out for outgoing connections and within
# the dialog's range.
free_port() {
  python3 - <<'PY'
import random, socket
for port in random.sample(range(20000, 32000), 200):
    with socket.socket() as s:
        try:
            s.bind(("127.0.0.1", port))
        except OSError:
            continue
        print(port)
        break
PY
}

keys() { xdotool key --delay 60 "$@"; }

# The number of top-level windows captioned "Velmarch": the dialog, and the question while it is open.
velmarch_windows() { xdotool search --onlyvisible --name '^Velmarch$' 2>/dev/null | wc -l; }

windows_are() { [ "$(velmarch_windows)" -eq "$1" ]; }

process_gone() { ! kill -0 "$program_pid" 2>/dev/null; }

focus_dialog() { xdotool windowfocus --sync "$dialog" 2>/dev/null; }

# The virtual X server takes the first free display itself and says which.
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
wait_for 20 test -s "$work/display" || fail "Xvfb did not start"
export DISPLAY=":$(cat "$work/display")"

# Without a window manager Wine draws the caption itself only when told to; the screenshot shows it.
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  "$wine64" wineboot -i >/dev/null 2>&1 || fail "wineboot could not make $WINEPREFIX"
  "$wine64" reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1
fi
