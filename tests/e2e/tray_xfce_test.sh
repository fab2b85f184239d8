#!/usr/bin/env bash
# xfce4-panel's status tray offers an XEmbed tray and a StatusNotifierWatcher at once: the icon
# docks by XEmbed, registers no item, and its double click starts the companion with "/S".
# Argument: the build folder.
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/xsession.sh
source "$here/xsession.sh"
# shellcheck source=tests/e2e/snapquit_tray.sh
source "$here/snapquit_tray.sh"
# shellcheck source=tests/e2e/sni_session.sh
source "$here/sni_session.sh"
xsession_available || exit 77
sni_available || exit 77
artifacts=${SNAPQUIT_ARTIFACTS:-$build/artifacts}
mkdir -p "$artifacts"

cleanup() {
  snapquit_kill
  sni_stop
  xsession_stop
}
trap cleanup EXIT
xsession_private_env
xsession_start
xsession_stop_tray || snapquit_fail "trayer did not go"
sni_start_bus || snapquit_fail "no session bus"
sni_start_xfce || snapquit_fail "no xfce4-panel"
snapquit_program_folder

"$folder/snapquit" >"$SNAPQUIT_LOG" 2>&1 </dev/null &
SNAPQUIT_PID=$!
docked() { [ -n "$(sni_docked_icon Snapquit)" ]; }
xsession_wait 30 docked || snapquit_fail "the icon did not dock in xfce4-panel's tray"
xsession_wait 30 eval 'xdotool search --name "^Welcome!$" >/dev/null' || snapquit_fail "no welcome window"
xdotool search --name "^Welcome!$" windowclose 2>/dev/null || xdotool search --name "^Welcome!$" windowkill
# The start-up is over once the defaults are stored: an item would have registered by then.
xsession_wait 30 eval 'grep -qs "^sql2str=5$" "$XDG_CONFIG_HOME/Snapquit/Snapquit.conf"' ||
  snapquit_fail "the defaults were not stored"
[ -z "$(sni_items)" ] || snapquit_fail "a StatusNotifierItem was registered beside the docked icon: $(sni_items)"
panel=$(xdotool search --pid "$SNI_PANEL_PID" --onlyvisible --class xfce4-panel 2>/dev/null | head -n1)
xsession_screenshot "$artifacts/e2e_xfce_panel.png" "${panel:-root}"

id=$(sni_docked_icon Snapquit)
xdotool mousemove --window "$id" 11 11 click --repeat 2 --delay 120 1
xsession_wait 30 eval '[ -f "$folder/sq5dll.args" ] && [ "$(cat "$folder/sq5dll.args")" = /S ]' ||
  snapquit_fail "double click: sq5dll was not started with exactly /S"
xsession_wait 30 eval '! kill -0 "$SNAPQUIT_PID" 2>/dev/null' || snapquit_fail "still running"
wait "$SNAPQUIT_PID" 2>/dev/null || true
SNAPQUIT_PID=
xsession_wait 30 eval '! docked' || snapquit_fail "the icon stayed in the tray"
echo "ok: XEmbed in xfce4-panel, which offers both"
