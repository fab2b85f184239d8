#!/usr/bin/env bash
# snapquit docks its icon in trayer at the size the tray asks for, named by the record's tip, and
# takes it away when ended by SIGTERM. Argument: the build folder; the screenshots go to
# $SNAPQUIT_ARTIFACTS (the build folder's artifacts/ when unset).
set -euo pipefail
build=$1
artifacts=${SNAPQUIT_ARTIFACTS:-$build/artifacts}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/xsession.sh
source "$here/xsession.sh"
# shellcheck source=tests/e2e/snapquit_tray.sh
source "$here/snapquit_tray.sh"
xsession_available || exit 77

snapquit_start
# Start-up adds the icon as "Snapquit - Loading" and the settings, loaded in the same start-up,
# rename it "Snapquit": the name the icon keeps is the second.
xsession_wait 30 eval '[ -n "$(snapquit_icon Snapquit)" ]' ||
  snapquit_fail "no icon named \"Snapquit\" docked at 22 x 22 or more"
[ "$(xsession_tray_icons | wc -l)" -eq 1 ] || snapquit_fail "more than one icon docked"

mkdir -p "$artifacts"
xsession_screenshot "$artifacts/e2e_tray_dock.png" "$(xsession_tray_window)"
xsession_screenshot "$artifacts/e2e_tray_dock_screen.png"
echo "screenshots: $artifacts/e2e_tray_dock.png $artifacts/e2e_tray_dock_screen.png"

snapquit_end
