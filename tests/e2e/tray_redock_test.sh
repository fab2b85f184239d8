#!/usr/bin/env bash
# The tray manager is replaced while snapquit runs: the icon docks again in each new tray.
# Argument: the build folder; the screenshot goes to $SNAPQUIT_ARTIFACTS (or build/artifacts).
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
xsession_wait 30 eval '[ -n "$(snapquit_icon Snapquit)" ]' || snapquit_fail "never docked"

# Round 2 holds the program still while the tray is replaced: it then hears of the old tray's
# end only once the new one runs, whose window trayer made with the same id.
for round in 1 2; do
  [ "$round" -eq 1 ] || kill -STOP "$SNAPQUIT_PID"
  xsession_stop_tray || snapquit_fail "round $round: the tray did not go"
  xsession_start_tray || snapquit_fail "round $round: no new tray"
  [ "$round" -eq 1 ] || kill -CONT "$SNAPQUIT_PID"
  kill -0 "$SNAPQUIT_PID" 2>/dev/null || snapquit_fail "round $round: snapquit ended with its tray"
  xsession_wait 30 eval '[ -n "$(snapquit_icon Snapquit)" ]' ||
    snapquit_fail "round $round: the icon did not dock in the new tray at 22 x 22 or more"
  [ "$(xsession_tray_icons | wc -l)" -eq 1 ] || snapquit_fail "round $round: more than one icon"
done

mkdir -p "$artifacts"
xsession_screenshot "$artifacts/e2e_tray_redock.png" "$(xsession_tray_window)"
echo "screenshot: $artifacts/e2e_tray_redock.png"

snapquit_end
