#!/usr/bin/env bash
# The same docking and gesture on a second XEmbed tray host, tint2: the icon docks in tint2's
# panel at the size tint2 gives it, a left double click starts the companion with "/S" and the
# icon goes. The program runs from a private folder beside a stub sq5dll that records its
# arguments. Argument: the build folder.
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/xsession.sh
source "$here/xsession.sh"
# shellcheck source=tests/e2e/snapquit_tray.sh
source "$here/snapquit_tray.sh"
# shellcheck source=tests/e2e/tint2_session.sh
source "$here/tint2_session.sh"
xsession_available && tint2_available || exit 77
[ -x "$build/snapquit" ] || { echo "FAIL: no program at $build/snapquit" >&2; exit 1; }
artifacts=${SNAPQUIT_ARTIFACTS:-$build/artifacts}
mkdir -p "$artifacts"

second_tray_cleanup() {
  snapquit_kill
  tint2_stop
  snapquit_cleanup
}
trap second_tray_cleanup EXIT
xsession_private_env
xsession_start
tint2_start

snapquit_program_folder

recorded() { [ -f "$folder/sq5dll.args" ] && [ "$(cat "$folder/sq5dll.args")" = "$1" ]; }
ended() { ! kill -0 "$SNAPQUIT_PID" 2>/dev/null; }
no_icon() { [ -z "$(xsession_tray_icons)" ]; }
docked() { [ -n "$(snapquit_icon Snapquit)" ]; }

"$folder/snapquit" >"$SNAPQUIT_LOG" 2>&1 </dev/null &
SNAPQUIT_PID=$!
xsession_wait 30 docked || snapquit_fail "no icon named Snapquit in tint2's panel"
xsession_screenshot "$artifacts/e2e_tint2_tray.png"

# tint2 sizes its icons itself (systray_icon_size in tint2rc): the icon takes that size.
read -r id size _ < <(xsession_tray_icons)
[ "$size" = 24x24 ] || snapquit_fail "the icon is $size in tint2's panel, not 24x24"

snapquit_point_at "$id" || snapquit_fail "the pointer never got over the icon"
xdotool click --repeat 2 --delay 120 1
xsession_wait 30 recorded /S || snapquit_fail "double click: sq5dll was not started with /S"
xsession_wait 30 ended || snapquit_fail "double click: still running after starting sq5dll"
wait "$SNAPQUIT_PID" 2>/dev/null || true
SNAPQUIT_PID=
xsession_wait 30 no_icon || snapquit_fail "double click: the icon stayed in tint2's panel"
echo "ok: tint2 dock and double click"
