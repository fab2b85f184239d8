#!/usr/bin/env bash
# lxqt-panel with only its "statusnotifier" plugin, no XEmbed tray: the icon is a
# StatusNotifierItem there. A left double click starts the companion with "/S"; a right click
# shows the popup menu, whose "Close" ends the program, and bound to a command runs it; a panel
# started after the program still gets the icon, and until then one line says the program waits;
# an XEmbed tray that appears takes the icon over until it goes. Argument: the build folder.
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
# No XEmbed tray: the panel's status notifier is the only place for the icon.
xsession_stop_tray || snapquit_fail "trayer did not go"
sni_start_bus || snapquit_fail "no session bus"
sni_start_lxqt || snapquit_fail "no lxqt-panel"
snapquit_program_folder

run() {
  rm -f "$folder/sq5dll.args"
  "$folder/snapquit" "$@" >"$SNAPQUIT_LOG" 2>&1 </dev/null &
  SNAPQUIT_PID=$!
}
ended() { ! kill -0 "$SNAPQUIT_PID" 2>/dev/null; }
recorded() { [ -f "$folder/sq5dll.args" ] && [ "$(cat "$folder/sq5dll.args")" = "$1" ]; }
registered() { [ "$(sni_items | wc -l)" -eq 1 ]; }
unregistered() { [ -z "$(sni_items)" ]; }
shown() { [ -n "$(sni_lxqt_icon)" ]; }
# The pointer over the icon, as a user's would be.
point_at_icon() {
  local x y
  read -r x y <<<"$(sni_lxqt_icon)"
  xdotool mousemove "$x" "$y"
}
expect_end() {
  xsession_wait 30 ended || snapquit_fail "$1: still running"
  wait "$SNAPQUIT_PID" 2>/dev/null || true
  SNAPQUIT_PID=
  xsession_wait 30 unregistered || snapquit_fail "$1: the item stayed with the watcher"
  xsession_wait 30 eval '! shown' || snapquit_fail "$1: the icon stayed on the panel"
}

# 1. First run: the icon shows on the panel; its double click shuts down.
run
xsession_wait 30 registered || snapquit_fail "first run: no item registered with the panel"
xsession_wait 30 shown || snapquit_fail "first run: no icon on the panel"
xsession_wait 30 eval 'xdotool search --name "^Welcome!$" >/dev/null' ||
  snapquit_fail "first run: no welcome window"
xdotool search --name "^Welcome!$" windowclose 2>/dev/null || xdotool search --name "^Welcome!$" windowkill
xsession_screenshot "$artifacts/e2e_lxqt_panel.png" "$(sni_lxqt_window)"
point_at_icon
xdotool click --repeat 2 --delay 120 1
xsession_wait 30 recorded /S || snapquit_fail "double click: sq5dll was not started with exactly /S"
expect_end "double click"
echo "ok: double click on lxqt-panel"

# 2. The right click: the panel draws the popup menu; "Close" ends the program.
run
xsession_wait 30 registered || snapquit_fail "menu: no item registered"
xsession_wait 30 shown || snapquit_fail "menu: no icon on the panel"
menus() { xdotool search --onlyvisible --pid "$SNI_PANEL_PID" 2>/dev/null | wc -l; }
before=$(menus)
point_at_icon
xdotool click 3
xsession_wait 30 eval '[ "$(menus)" -gt "$before" ]' || snapquit_fail "no menu appeared"
xsession_screenshot "$artifacts/e2e_lxqt_menu.png"
# About, Configure, Help, Close: the fourth entry.
xdotool key --delay 60 Down Down Down Down Return
expect_end "menu Close"
[ ! -f "$folder/sq5dll.args" ] || snapquit_fail "menu Close: sq5dll was started"
echo "ok: menu Close on lxqt-panel"

# 3. The right click bound to a command (here the one the left double click runs): the item
# offers no menu, so the panel sends ContextMenu and the command runs.
conf=$XDG_CONFIG_HOME/Snapquit/Snapquit.conf
grep -q '^sqr1str=1$' "$conf" || snapquit_fail "the right click was not stored as the popup menu"
sed -i 's/^sqr1str=1$/sqr1str=5/' "$conf"
run
xsession_wait 30 registered || snapquit_fail "bound right click: no item registered"
xsession_wait 30 shown || snapquit_fail "bound right click: no icon on the panel"
point_at_icon
xdotool click 3
xsession_wait 30 recorded /S || snapquit_fail "bound right click: sq5dll was not started with exactly /S"
expect_end "bound right click"
sed -i 's/^sqr1str=5$/sqr1str=1/' "$conf"
echo "ok: a right click bound to a command runs it on lxqt-panel"

# 4. The panel starts after the program: the program says once that it waits, then shows.
sni_stop_lxqt || snapquit_fail "lxqt-panel did not go"
run
waiting='waiting for a notification area'
xsession_wait 30 eval 'grep -q "$waiting" "$SNAPQUIT_LOG"' || snapquit_fail "late panel: nothing said"
sni_start_lxqt || snapquit_fail "late panel: no lxqt-panel"
xsession_wait 30 registered || snapquit_fail "late panel: no item registered"
xsession_wait 30 shown || snapquit_fail "late panel: no icon on the panel"
# And again after the panel restarts.
sni_stop_lxqt || snapquit_fail "restart: lxqt-panel did not go"
sni_start_lxqt || snapquit_fail "restart: no lxqt-panel"
xsession_wait 30 registered || snapquit_fail "restart: no item registered"
xsession_wait 30 shown || snapquit_fail "restart: no icon on the panel"
[ "$(grep -c "$waiting" "$SNAPQUIT_LOG")" -eq 1 ] || snapquit_fail "late panel: the wait was not told once"
xsession_screenshot "$artifacts/e2e_lxqt_late_panel.png" "$(sni_lxqt_window)"
echo "ok: icon on a panel started later, and after its restart"

# 5. An XEmbed tray appears beside the panel: the icon docks there and leaves the panel; when the
# tray goes, the icon comes back to the panel.
xsession_start_tray || snapquit_fail "no trayer"
xsession_wait 30 eval '[ -n "$(snapquit_icon Snapquit)" ]' || snapquit_fail "move: the icon did not dock in trayer"
xsession_wait 30 unregistered || snapquit_fail "move: the item stayed with the panel"
xsession_stop_tray || snapquit_fail "move: trayer did not go"
xsession_wait 30 registered || snapquit_fail "move: the icon did not come back to the panel"
xsession_wait 30 shown || snapquit_fail "move: no icon on the panel"
kill -TERM "$SNAPQUIT_PID"
expect_end "SIGTERM"
echo "ok: the icon moves between an XEmbed tray and the panel"
