#!/usr/bin/env bash
# The program ends cleanly however its end comes:
#  - the X server dies under each window it can have built (the tray icon alone, the welcome
#    window of a first run, the Configure window of /C, the About window of "/?", the
#    countdown): it ends, and not by a signal;
#  - SIGTERM or SIGINT while its UI thread is blocked in a call that never returns: it ends
#    with status 0 and its icon leaves the tray.
# Arguments: the build folder, the countdown driver, the blocked driver.
set -euo pipefail
build=$1
countdown_driver=$2
blocked_driver=$3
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
snapquit_program_folder

# One X session per case; the settings (and so "first run or not") carry over between cases.
new_session() {
  local env_dir=$XSESSION_ENV_DIR
  XSESSION_ENV_DIR=
  xsession_stop
  XSESSION_ENV_DIR=$env_dir
  xsession_start
}

ended() { ! kill -0 "$SNAPQUIT_PID" 2>/dev/null; }
# Waits for the program's end; its exit status in $status.
wait_end() {
  xsession_wait 60 ended || snapquit_fail "$1: still running"
  status=0
  wait "$SNAPQUIT_PID" || status=$?
  SNAPQUIT_PID=
}
window_named() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
# The countdown and the docked icon share the program's name: the countdown is the wide one.
countdown() { [ -n "$(snapquit_window Snapquit 300)" ]; }
# The About window too carries the program's name; after "/?" no icon is docked.
about() { [ -n "$(snapquit_window Snapquit 100)" ]; }

# what-is-built | how it starts | the state to wait for
cases=(
  "welcome window|$folder/snapquit|window_named ^Welcome!\$"
  "tray icon|$folder/snapquit|xsession_tray_has_icon Snapquit"
  "Configure window|$folder/snapquit /C|window_named ^Configure"
  "About window|$folder/snapquit /?|about"
  "countdown|$countdown_driver $folder|countdown"
)
for row in "${cases[@]}"; do
  IFS='|' read -r what command ready <<<"$row"
  new_session
  read -ra argv <<<"$command"
  "${argv[@]}" >"$SNAPQUIT_LOG" 2>&1 </dev/null &
  SNAPQUIT_PID=$!
  # shellcheck disable=SC2086
  xsession_wait 60 $ready || snapquit_fail "$what: not shown"
  xsession_screenshot "$XSESSION_DIR/shown.png" 2>/dev/null || true
  kill -KILL "$XSESSION_XVFB_PID"
  wait_end "$what, X server gone"
  [ "$status" -lt 128 ] || snapquit_fail "$what: ended by signal $((status - 128)) when the X server went away"
  echo "ok: $what: ended with status $status when the X server went away"
done

for sig in TERM INT; do
  new_session
  rm -f "$XSESSION_ENV_DIR/block"
  "$blocked_driver" "$XSESSION_ENV_DIR/block" >"$SNAPQUIT_LOG" 2>&1 </dev/null &
  SNAPQUIT_PID=$!
  xsession_wait 60 eval '[ -n "$(snapquit_icon Snapquit)" ]' || snapquit_fail "SIG$sig: no icon"
  touch "$XSESSION_ENV_DIR/block"
  xsession_wait 60 grep -qx blocked "$SNAPQUIT_LOG" || snapquit_fail "SIG$sig: the UI thread did not block"
  kill -"$sig" "$SNAPQUIT_PID"
  wait_end "SIG$sig while blocked"
  [ "$status" -eq 0 ] || snapquit_fail "SIG$sig while blocked: ended with status $status"
  xsession_wait 60 eval '[ -z "$(xsession_tray_icons)" ]' || snapquit_fail "SIG$sig while blocked: the icon stayed"
  echo "ok: SIG$sig ended the program while its UI thread was blocked"
done
