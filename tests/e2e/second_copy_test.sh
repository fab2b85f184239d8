#!/usr/bin/env bash
# One icon per session: a second plain start while snapquit has its icon docked ends quietly
# (status 0, nothing docked), whichever way $DISPLAY names the display; once the first copy has
# ended, a plain start docks again. Argument: the build folder.
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/xsession.sh
source "$here/xsession.sh"
# shellcheck source=tests/e2e/snapquit_tray.sh
source "$here/snapquit_tray.sh"
xsession_available || exit 77

snapquit_start
xsession_wait 30 eval '[ -n "$(snapquit_icon Snapquit)" ]' || snapquit_fail "the first copy docked no icon"
first=$(snapquit_icon Snapquit)

second_pid=
second_cleanup() {
  if [ -n "$second_pid" ] && kill -0 "$second_pid" 2>/dev/null; then
    kill -KILL "$second_pid" 2>/dev/null || true
  fi
  snapquit_cleanup
}
trap second_cleanup EXIT

# Polled while the second copy runs: a second icon, even for a moment, is the fault.
docked=
second_ended() {
  [ "$(xsession_tray_icons | wc -l)" -le 1 ] || docked=yes
  ! kill -0 "$second_pid" 2>/dev/null
}

for display in "$DISPLAY" "$DISPLAY.0"; do
  log=$XSESSION_ENV_DIR/second.log
  DISPLAY=$display "$build/snapquit" >"$log" 2>&1 </dev/null &
  second_pid=$!
  xsession_wait 30 second_ended || snapquit_fail "the second copy (DISPLAY=$display) is still running"
  status=0
  wait "$second_pid" || status=$?
  second_pid=
  [ -z "$docked" ] || snapquit_fail "the second copy (DISPLAY=$display) docked an icon"
  [ "$status" -eq 0 ] || { cat "$log" >&2; snapquit_fail "the second copy ended with status $status"; }
  kill -0 "$SNAPQUIT_PID" 2>/dev/null || snapquit_fail "the first copy ended"
  [ "$(xsession_tray_icons | wc -l)" -eq 1 ] && [ "$(snapquit_icon Snapquit)" = "$first" ] ||
    snapquit_fail "the first copy's icon is not the one docked"
done

# The first copy gone, its claim goes with it: the next plain start docks.
snapquit_end
"$build/snapquit" >"$SNAPQUIT_LOG" 2>&1 </dev/null &
SNAPQUIT_PID=$!
xsession_wait 30 eval '[ -n "$(snapquit_icon Snapquit)" ]' || snapquit_fail "a start after the first copy ended docked no icon"
snapquit_end
echo "ok: one icon per session"
