#!/usr/bin/env bash
# A right click on the docked icon opens the popup menu; choosing "Close" with the keyboard ends
# the program and the icon goes. Argument: the build folder.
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

# Should a key ever choose a command entry, its companion must reach no real system bus.
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=/nonexistent/no-system-bus
snapquit_start
xsession_wait 30 eval '[ -n "$(snapquit_icon Snapquit)" ]' || snapquit_fail "no icon named Snapquit"
# The first run's welcome window goes first, so the menu is the only new window.
welcome() { xdotool search --onlyvisible --name "^Welcome!$" 2>/dev/null; }
xsession_wait 30 eval '[ -n "$(welcome)" ]' || snapquit_fail "no welcome window"
xdotool search --name "^Welcome!$" windowclose 2>/dev/null || xdotool search --name "^Welcome!$" windowkill
xsession_wait 30 eval '[ -z "$(welcome)" ]' || snapquit_fail "the welcome window stayed"

visible() { xdotool search --onlyvisible --pid "$SNAPQUIT_PID" 2>/dev/null | wc -l; }
before=$(visible)
menu_open() { [ "$(visible)" -gt "$before" ]; }
ended() { ! kill -0 "$SNAPQUIT_PID" 2>/dev/null; }
id=$(snapquit_icon Snapquit)
snapquit_open_menu "$id" menu_open || snapquit_fail "no popup menu appeared"
# Keys typed before the menu holds the keyboard go elsewhere: wait until it has the grab.
xsession_wait 30 xsession_keyboard_grabbed || snapquit_fail "the menu never took the keyboard"
xsession_screenshot "$artifacts/e2e_menu.png"

# About, Configure, Help, Close: the fourth entry.
xdotool key --delay 60 Down Down Down Down Return
xsession_wait 30 ended || snapquit_fail "Close did not end the program"
wait "$SNAPQUIT_PID" 2>/dev/null || true
SNAPQUIT_PID=
xsession_wait 30 eval '[ -z "$(xsession_tray_icons)" ]' || snapquit_fail "the icon stayed"
echo "ok: menu Close"
