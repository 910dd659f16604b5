# Shared by the tests that drive the real operator dialog under Wine: sourced after wine_desktop.sh,
# with wine64 and program set. Starts and ends the program, and reads what it serves.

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

# The program is still there with its one window a moment after keys that must not end it.
keys_keep_it_running() {
  keys "$@"
  sleep 1
  process_gone && fail "$* ended the program"
  windows_are 1 || fail "$* opened or closed a window"
}

# Wine's combo box swallows every Alt key, Alt+F4 too: the focus moves on to a field first.
alt_f4() { keys Tab alt+F4; }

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
