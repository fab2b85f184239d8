#!/usr/bin/env bash
# KDE Plasma 5.27 as a normal session runs it, xembedsniproxy included, clicked as a user does.
# The icon is the program's own StatusNotifierItem, never the proxy's grab of a docked window,
# and only one: a left double click starts the companion with "/S"; the right click shows
# Plasma's menu of the popup menu, whose "Close" ends the program; the icon stays one item of
# ours when the proxy goes and comes back, and follows the watcher (kded5) going and coming
# back. Argument: the build folder.
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/xsession.sh
source "$here/xsession.sh"
# shellcheck source=tests/e2e/snapquit_tray.sh
source "$here/snapquit_tray.sh"
# shellcheck source=tests/e2e/sni_session.sh
source "$here/sni_session.sh"
# shellcheck source=tests/e2e/plasma_session.sh
source "$here/plasma_session.sh"
xsession_available || exit 77
plasma_available || exit 77
artifacts=${SNAPQUIT_ARTIFACTS:-$build/artifacts}
mkdir -p "$artifacts"

KDED_PID=
cleanup() {
  snapquit_kill
  [ -z "$KDED_PID" ] || _xsession_end "$KDED_PID"
  plasma_stop
  sni_stop
  xsession_stop
}
trap cleanup EXIT
xsession_private_env
# A shell that cannot start here at all skips the test, in one line.
why=$XSESSION_ENV_DIR/start.err
plasma_start 2>"$why" || { echo "SKIP: KDE Plasma does not start here: $(head -n1 "$why")" >&2; exit 77; }
snapquit_program_folder

run() {
  rm -f "$folder/sq5dll.args"
  "$folder/snapquit" >"$SNAPQUIT_LOG" 2>&1 </dev/null &
  SNAPQUIT_PID=$!
}
ended() { ! kill -0 "$SNAPQUIT_PID" 2>/dev/null; }
recorded() { [ -f "$folder/sq5dll.args" ] && [ "$(cat "$folder/sq5dll.args")" = "$1" ]; }
owner_pid() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.GetConnectionUnixProcessID "string:${1%%/*}" 2>/dev/null |
    awk '/uint32/ { print $2 }'
}
# Exactly one item with the watcher, and it is the program's own (not the proxy's).
ours_alone() {
  local items
  items=$(sni_items)
  [ "$(wc -l <<<"$items")" -eq 1 ] && [ -n "$items" ] && [ "$(owner_pid "$items")" = "$SNAPQUIT_PID" ]
}
no_items() { [ -z "$(sni_items)" ]; }
shown() { [ -n "$(plasma_panel_icon)" ]; }
point_at_icon() {
  local spot=
  xsession_wait 30 eval 'spot=$(plasma_panel_icon); [ -n "$spot" ]' ||
    snapquit_fail "no icon in the panel to point at"
  xdotool mousemove "${spot% *}" "${spot#* }"
}
expect_end() {
  xsession_wait 30 ended || snapquit_fail "$1: still running"
  wait "$SNAPQUIT_PID" 2>/dev/null || true
  SNAPQUIT_PID=
  xsession_wait 30 no_items || snapquit_fail "$1: an item stayed with the watcher"
}
plasma_menus() { xdotool search --onlyvisible --pid "$PLASMA_SHELL_PID" 2>/dev/null | wc -l; }

# 1. First run: one item, ours, in the panel; its double click shuts down.
run
xsession_wait 60 ours_alone || snapquit_fail "first run: not one item of the program's own: $(sni_items)"
xsession_wait 30 eval 'xdotool search --name "^Welcome!$" >/dev/null' ||
  snapquit_fail "first run: no welcome window"
xdotool search --name "^Welcome!$" windowclose 2>/dev/null || true
xsession_wait 60 shown || snapquit_fail "first run: no icon in the panel"
xsession_screenshot "$artifacts/e2e_plasma_panel.png"
point_at_icon
sni_double_click_until /S recorded || snapquit_fail "double click: sq5dll was not started with exactly /S"
expect_end "double click"
echo "ok: double click on Plasma, on the program's own item"

# 2. The right click: Plasma draws the popup menu; "Close" ends the program.
run
xsession_wait 60 ours_alone || snapquit_fail "menu: not one item of the program's own"
before=$(plasma_menus)
point_at_icon
xdotool click 3
xsession_wait 30 eval '[ "$(plasma_menus)" -gt '"$before"' ]' || snapquit_fail "menu: no menu appeared"
xsession_screenshot "$artifacts/e2e_plasma_menu.png"
xdotool key --delay 80 Down Down Down Down Return
expect_end "menu Close"
[ ! -f "$folder/sq5dll.args" ] || snapquit_fail "menu Close: sq5dll was started"
echo "ok: menu Close on Plasma"

# 3. The proxy goes and comes back: still one item, ours.
run
xsession_wait 60 ours_alone || snapquit_fail "proxy: not one item of the program's own"
plasma_stop_proxy || snapquit_fail "proxy: xembedsniproxy did not go"
xsession_wait 30 ours_alone || snapquit_fail "proxy gone: not one item of ours"
plasma_start_proxy || snapquit_fail "proxy: xembedsniproxy did not come back"
# Given the time a docking would take, the proxy would have made a second item by now.
xsession_wait 10 eval '[ "$(sni_items | wc -l)" -gt 1 ]' && snapquit_fail "proxy back: two items: $(sni_items)"
xsession_wait 30 ours_alone || snapquit_fail "proxy back: not one item of ours"
echo "ok: one icon of the program's own while xembedsniproxy goes and comes back"

# 4. The watcher goes: no icon (the proxy would show nothing either); it comes back: ours again.
kded=$(plasma_kded_pid)
[ -n "$kded" ] || snapquit_fail "watcher: no process owns it"
kill -TERM "$kded"
xsession_wait 30 _sni_watcher_gone || snapquit_fail "watcher: kded5 did not go"
kded5 >>"$XSESSION_ENV_DIR/kded5.log" 2>&1 </dev/null &
KDED_PID=$!
xsession_wait 60 ours_alone || snapquit_fail "watcher back: not one item of ours: $(sni_items)"
xsession_wait 60 shown || snapquit_fail "watcher back: no icon in the panel"
kill -TERM "$SNAPQUIT_PID"
expect_end "SIGTERM"
echo "ok: the icon follows the watcher"
