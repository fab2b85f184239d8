#!/usr/bin/env bash
# A left double click on the docked icon, on an empty store, starts the companion with "/S" and the
# icon goes; "snapquit /s" does the same; "snapquit /x" stays in the tray and still answers.
# The program runs from a private folder beside a stub sq5dll that records its arguments.
# Argument: the build folder.
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/xsession.sh
source "$here/xsession.sh"
# shellcheck source=tests/e2e/snapquit_tray.sh
source "$here/snapquit_tray.sh"
xsession_available || exit 77
artifacts=${SNAPQUIT_ARTIFACTS:-$build/artifacts}
mkdir -p "$artifacts"

trap snapquit_cleanup EXIT
xsession_private_env
xsession_start
snapquit_program_folder

run() {
  rm -f "$folder/sq5dll.args"
  "$folder/snapquit" "$@" >"$SNAPQUIT_LOG" 2>&1 </dev/null &
  SNAPQUIT_PID=$!
}
recorded() { [ -f "$folder/sq5dll.args" ] && [ "$(cat "$folder/sq5dll.args")" = "$1" ]; }
ended() { ! kill -0 "$SNAPQUIT_PID" 2>/dev/null; }
no_icon() { [ -z "$(xsession_tray_icons)" ]; }
docked() { [ -n "$(snapquit_icon Snapquit)" ]; }

double_click_icon() {
  local id
  id=$(snapquit_icon Snapquit)
  snapquit_point_at "$id" || snapquit_fail "the pointer never got over the icon"
  xdotool click --repeat 2 --delay 120 1
}

expect_companion_and_end() {
  xsession_wait 30 recorded /S || snapquit_fail "$1: sq5dll was not started with /S"
  xsession_wait 30 ended || snapquit_fail "$1: still running after starting sq5dll"
  wait "$SNAPQUIT_PID" 2>/dev/null || true
  SNAPQUIT_PID=
  xsession_wait 30 no_icon || snapquit_fail "$1: the icon stayed in the tray"
  echo "ok: $1"
}

# 1. First run: the welcome window opens and the icon docks; its double click shuts down.
run
xsession_wait 30 docked || snapquit_fail "first run: no icon named Snapquit"
xsession_wait 30 eval 'xdotool search --name "^Welcome!$" >/dev/null' ||
  snapquit_fail "first run: no welcome window"
xsession_screenshot "$artifacts/e2e_first_run.png"
grep -q '^sql2str=5$' "$XDG_CONFIG_HOME/Snapquit/Snapquit.conf" ||
  snapquit_fail "first run: the defaults were not stored"
double_click_icon
expect_companion_and_end "double click"

# 2. The switch on the command line.
run /s
expect_companion_and_end "snapquit /s"

# 3. An unknown switch does nothing: the icon stays and a double click still works.
run /x
xsession_wait 30 docked || snapquit_fail "/x: no icon"
[ ! -f "$folder/sq5dll.args" ] || snapquit_fail "/x: sq5dll was started"
kill -0 "$SNAPQUIT_PID" || snapquit_fail "/x: the program ended"
double_click_icon
expect_companion_and_end "/x then double click"
