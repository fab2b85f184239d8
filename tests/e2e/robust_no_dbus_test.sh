#!/usr/bin/env bash
# No D-Bus at all (both bus addresses lead nowhere): start-up still docks, and "snapquit /L"
# reports the refused log off without a hang, stays in the tray, and never turns the refusal into
# another action (the companion stub beside it is not started). Argument: the build folder.
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/xsession.sh
source "$here/xsession.sh"
# shellcheck source=tests/e2e/snapquit_tray.sh
source "$here/snapquit_tray.sh"
xsession_available || exit 77
[ -x "$build/snapquit" ] || { echo "FAIL: no program at $build/snapquit" >&2; exit 1; }

trap snapquit_cleanup EXIT
xsession_private_env
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$XSESSION_ENV_DIR/no-system-bus
unset XDG_SESSION_ID XDG_CURRENT_DESKTOP
[ ! -e "$XSESSION_ENV_DIR/no-bus" ] || snapquit_fail "the session bus address leads somewhere"
xsession_start
snapquit_program_folder

run() {
  "$folder/snapquit" "$@" >"$SNAPQUIT_LOG" 2>&1 </dev/null &
  SNAPQUIT_PID=$!
}
ended() { ! kill -0 "$SNAPQUIT_PID" 2>/dev/null; }
no_icon() { [ -z "$(xsession_tray_icons)" ]; }

# 1. Start-up docks without any bus.
run
xsession_wait 30 eval '[ -n "$(snapquit_icon Snapquit)" ]' || snapquit_fail "no icon without D-Bus"
snapquit_end
echo "ok: docked without D-Bus"

# 2. Log off with nobody to ask: the refusal is reported (error 409) and the program stays in the
# tray; nothing else is started.
# A box titled "Snapquit" like the docked icon, but wider than it.
error_box() { snapquit_window Snapquit 100; }
answer_box() {
  local box=
  xsession_wait 30 eval 'box=$(error_box); [ -n "$box" ]' || snapquit_fail "/L: no $1 box"
  box_gone() { [ "$(error_box)" != "$box" ]; }
  snapquit_press "$box" Return box_gone || snapquit_fail "/L: the $1 box stayed"
}
run /L
answer_box first
xsession_screenshot "${SNAPQUIT_ARTIFACTS:-$build/artifacts}/e2e_logoff_refused.png" 2>/dev/null || true
answer_box second
kill -0 "$SNAPQUIT_PID" 2>/dev/null || snapquit_fail "/L: the program ended after a refused log off"
[ -n "$(snapquit_icon Snapquit)" ] || snapquit_fail "/L: the icon left the tray"
[ ! -e "$folder/sq5dll.args" ] || snapquit_fail "the refused log-off started sq5dll $(cat "$folder/sq5dll.args")"
snapquit_end
echo "ok: /L without D-Bus reports the refusal and stays in the tray"
