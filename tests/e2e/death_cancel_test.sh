#!/usr/bin/env bash
# Cancel on the countdown window (Esc) starts a fresh copy of the program and ends this one: the
# new copy docks its icon. Arguments: the driver, the build folder. The fresh copy starts from a
# private program folder, so no other test's snapquit is taken for it.
set -euo pipefail
driver=$1
build=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/xsession.sh
source "$here/xsession.sh"
# shellcheck source=tests/e2e/snapquit_tray.sh
source "$here/snapquit_tray.sh"
xsession_available || exit 77
artifacts=${SNAPQUIT_ARTIFACTS:-$build/artifacts}
mkdir -p "$artifacts"

fresh_pid() { pgrep -x -f "$folder/snapquit" || true; }
folder=
cleanup() {
  local pid
  if [ -n "$folder" ]; then
    for pid in $(fresh_pid); do kill -KILL "$pid" 2>/dev/null || true; done
  fi
  snapquit_cleanup
}
trap cleanup EXIT
xsession_private_env
# Should the count ever reach zero, its shutdown must reach no real system bus.
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$XSESSION_ENV_DIR/no-system-bus
xsession_start
snapquit_program_folder
SNAPQUIT_LOG=$XSESSION_ENV_DIR/driver.log
"$driver" "$folder" >"$SNAPQUIT_LOG" 2>&1 </dev/null &
SNAPQUIT_PID=$!

# The countdown window, wider than the docked icon of the same name.
death() { snapquit_window Snapquit 300; }
xsession_wait 30 eval '[ -n "$(death)" ]' || snapquit_fail "no countdown window"
xsession_screenshot "$artifacts/e2e_countdown.png"
win=$(death)
cancelled() { ! kill -0 "$SNAPQUIT_PID" 2>/dev/null; }
snapquit_press "$win" Escape cancelled || snapquit_fail "the cancelled copy is still running"
wait "$SNAPQUIT_PID" 2>/dev/null || true
SNAPQUIT_PID=
xsession_wait 30 eval '[ -n "$(fresh_pid)" ]' || snapquit_fail "no fresh copy was started"
xsession_wait 30 eval '[ -n "$(snapquit_icon Snapquit)" ]' || snapquit_fail "the fresh copy docked no icon"
[ "$(xsession_tray_icons | wc -l)" -eq 1 ] || snapquit_fail "more than one icon docked"
echo "ok: Cancel started a fresh copy that docked its icon"
