#!/usr/bin/env bash
# Buses that take the connection and never answer (a socket that accepts and reads): start-up
# still docks and says once on stderr that the session bus does not answer; "snapquit /L"
# reports the refused log off (error 409) and stays in the tray; SIGTERM ends it. Argument: the
# build folder.
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/xsession.sh
source "$here/xsession.sh"
# shellcheck source=tests/e2e/snapquit_tray.sh
source "$here/snapquit_tray.sh"
xsession_available || exit 77
[ -x "$build/snapquit" ] || { echo "FAIL: no program at $build/snapquit" >&2; exit 1; }

bus_pids=()
cleanup() {
  local pid
  for pid in "${bus_pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
  snapquit_cleanup
}
trap cleanup EXIT
xsession_private_env
silent_bus() {
  /usr/bin/python3 "$here/silent_bus.py" "$1" </dev/null &
  bus_pids+=($!)
  xsession_wait 30 test -S "$1" || snapquit_fail "the silent bus at $1 did not start"
}
silent_bus "$XSESSION_ENV_DIR/session-bus"
silent_bus "$XSESSION_ENV_DIR/system-bus"
export DBUS_SESSION_BUS_ADDRESS=unix:path=$XSESSION_ENV_DIR/session-bus
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$XSESSION_ENV_DIR/system-bus
unset XDG_SESSION_ID XDG_CURRENT_DESKTOP
xsession_start
snapquit_program_folder

run() {
  "$folder/snapquit" "$@" >"$SNAPQUIT_LOG" 2>&1 </dev/null &
  SNAPQUIT_PID=$!
}
said_once() {
  [ "$(grep -c 'the session bus .* does not answer; going on without it' "$SNAPQUIT_LOG")" = 1 ] ||
    snapquit_fail "$1: not said once on stderr that the session bus does not answer"
}

# 1. A plain start (a first run: the welcome window too) docks and works.
run
xsession_wait 60 eval '[ -n "$(snapquit_icon Snapquit)" ]' || snapquit_fail "no icon with a silent bus"
xsession_wait 60 eval 'xdotool search --name "^Welcome!$" >/dev/null' || snapquit_fail "no welcome window"
said_once "plain start"
snapquit_end
echo "ok: docked with a silent session bus, said so once"

# 2. Log off: both buses silent, so nobody can be asked: a refusal (error 409), the program
# stays in the tray, nothing else is started.
error_box() { snapquit_window Snapquit 100; }
answer_box() {
  local box=
  xsession_wait 60 eval 'box=$(error_box); [ -n "$box" ]' || snapquit_fail "/L: no $1 box"
  box_gone() { [ "$(error_box)" != "$box" ]; }
  snapquit_press "$box" Return box_gone || snapquit_fail "/L: the $1 box stayed"
}
run /L
answer_box first
answer_box second
kill -0 "$SNAPQUIT_PID" 2>/dev/null || snapquit_fail "/L: the program ended after a refused log off"
xsession_wait 60 eval '[ -n "$(snapquit_icon Snapquit)" ]' || snapquit_fail "/L: no icon after the refusal"
said_once "/L"
[ ! -e "$folder/sq5dll.args" ] || snapquit_fail "the refused log-off started sq5dll $(cat "$folder/sq5dll.args")"
snapquit_end
echo "ok: /L with silent buses reports the refusal and stays in the tray"
