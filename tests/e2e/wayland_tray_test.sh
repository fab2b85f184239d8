#!/usr/bin/env bash
# sway (headless, pixman) with waybar's tray on Wayland: the icon is a StatusNotifierItem that
# registers with waybar's watcher and that waybar draws. Headless sway has no pointer, so the
# test calls the item as waybar does on a click (sni_host.py): two Activate calls (a double
# click) start the companion with exactly "/S"; ContextMenu answers at once and, with no window
# of ours to hang a popup on, shows no window; the DBusMenu holds the popup menu's entries and
# its "Close" ends the program; over a focused Configure window ContextMenu opens the menu as a
# popup; after waybar restarts the icon is back. Argument: the build folder.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/waysession.sh
source "$here/waysession.sh"
waysession_available || exit 77
command -v convert >/dev/null 2>&1 || { echo "no imagemagick" >&2; exit 77; }
/usr/bin/python3 -c 'import dbus' 2>/dev/null || { echo "no python3-dbus" >&2; exit 77; }
waysession_as_user "$1" "$0"
build=$1
artifacts=${SNAPQUIT_ARTIFACTS:-$build/artifacts}
mkdir -p "$artifacts"
host() { /usr/bin/python3 "$here/sni_host.py" "$@"; }

waysession_fail_extra() { echo "items: $(host items 2>&1 | tr '\n' ' ')"; }
fail() { waysession_fail "$@"; }
trap 'waysession_end_program; waysession_stop' EXIT
waysession_private_env
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$WAYSESSION_ENV_DIR/no-system-bus
waysession_start

folder=$WAYSESSION_ENV_DIR/program
mkdir "$folder"
cp "$build/snapquit" "$folder/"
printf '#!/bin/sh\nprintf '"'"'%%s\\n'"'"' "$@" >"$0.args"\n' >"$folder/sq5dll"
chmod +x "$folder/sq5dll"
log=$WAYSESSION_ENV_DIR/snapquit.log

run() {
  rm -f "$folder/sq5dll.args"
  "$folder/snapquit" "$@" >"$log" 2>&1 </dev/null &
  pid=$!
}
ended() { ! kill -0 "$pid" 2>/dev/null; }
recorded() { [ -f "$folder/sq5dll.args" ] && [ "$(cat "$folder/sq5dll.args")" = "$1" ]; }
registered() { [ "$(host items 2>/dev/null | wc -l)" -eq 1 ]; }
unregistered() { [ -z "$(host items 2>/dev/null)" ]; }
stored() { grep -qx "$1" "$XDG_CONFIG_HOME/Snapquit/Snapquit.conf" 2>/dev/null; }

# The right end of the bar, where waybar's tray sits: its background alone, or an icon on it.
tray_colours() {
  grim -g "1180,0 100x28" "$WAYSESSION_ENV_DIR/tray.png" &&
    convert "$WAYSESSION_ENV_DIR/tray.png" -unique-colors -format '%w' info:
}
drawn() { [ "$(tray_colours)" -gt 8 ]; }
empty() { [ "$(tray_colours)" -le 2 ]; }

expect_end() {
  waysession_wait 30 ended || fail "$1: still running"
  wait "$pid" 2>/dev/null || true
  pid=
  waysession_wait 30 unregistered || fail "$1: the item stayed with the watcher"
  waysession_wait 30 empty || fail "$1: the icon stayed on the bar"
}

empty || fail "the bar's tray is not empty before the program starts"

# 1. First run: the item registers and waybar draws it; two Activate calls are a double click,
# which shuts down with the defaults.
run
waysession_wait 30 registered || fail "first run: no item registered with waybar"
waysession_wait 30 drawn || fail "first run: waybar draws no icon"
waysession_wait 30 eval 'stored sql2str=5' || fail "first run: the defaults were not stored"
waysession_screenshot "$artifacts/e2e_wayland_tray.png"
grim -g "0,0 1280x28" "$artifacts/e2e_wayland_bar.png"
host activate 2 || fail "double click: Activate failed"
waysession_wait 30 recorded /S || fail "double click: sq5dll was not started with exactly /S"
expect_end "double click"
echo "ok: double click through waybar's calls"

# 2. ContextMenu answers at once; no window of ours is up, so no menu window shows.
run
waysession_wait 30 registered || fail "menu: no item registered"
[ "$(host contextmenu)" = answered ] || fail "ContextMenu did not answer"
# A second call has its answer after whatever the first one started.
host menu >"$WAYSESSION_ENV_DIR/menu.txt" || fail "menu: no DBusMenu"
[ -z "$(waysession_views)" ] || fail "ContextMenu showed a window"
kill -0 "$pid" || fail "ContextMenu ended the program"
echo "ok: ContextMenu answered and showed no window"

# The menu waybar draws: the popup menu's entries in its order; "Close" ends the program.
printf '%s\n' "About Snapquit" Configure Help Close - Logoff "MS-DOS Mode" Reboot Snapquit |
  diff -u - "$WAYSESSION_ENV_DIR/menu.txt" || fail "the DBusMenu is not the popup menu"
host click Close || fail "menu Close: the event had no answer"
expect_end "menu Close"
[ ! -f "$folder/sq5dll.args" ] || fail "menu Close: sq5dll was started"
echo "ok: the DBusMenu's Close ends the program"

# 3. Over a Snapquit window that has the focus and had the user's key, ContextMenu (the right
# click, bound to the menu) opens the popup menu as an xdg popup over it: it is drawn there and
# sway's windows are still the Configure window alone; Esc closes it.
run
waysession_wait 30 registered || fail "popup: no item registered"
host click Configure || fail "popup: the menu's Configure had no answer"
waysession_wait 30 waysession_focused "Configure Snapquit" || fail "popup: no focused Configure window"
shot() { waysession_screenshot "$WAYSESSION_ENV_DIR/$1.png" "Configure Snapquit"; }
# Pixels that differ between two shots of the window.
changed() {
  compare -metric AE "$WAYSESSION_ENV_DIR/$1.png" "$WAYSESSION_ENV_DIR/$2.png" null: 2>&1 |
    awk '{ print int($1) }'
}
settled() { shot "$1" && [ "$(changed "$1" previous)" -eq 0 ] || { cp "$WAYSESSION_ENV_DIR/$1.png" "$WAYSESSION_ENV_DIR/previous.png"; false; }; }
shot previous
waysession_wait 30 settled before || fail "popup: the Configure window never settled"
# The user's key, seen to arrive: Alt+T turns to the Task Bar Icon tab.
wtype -M alt t -m alt
waysession_wait 30 eval 'shot tab && [ "$(changed before tab)" -gt 500 ]' || fail "popup: Alt+T did not reach the window"
shot previous
waysession_wait 30 settled baseline || fail "popup: the tab never settled"
[ "$(host contextmenu)" = answered ] || fail "popup: ContextMenu did not answer"
waysession_wait 30 eval 'shot menu && [ "$(changed baseline menu)" -gt 5000 ]' || fail "popup: no menu drawn over the window"
[ "$(waysession_views | cut -f4-)" = "Configure Snapquit" ] || fail "popup: the menu is a window of its own"
waysession_screenshot "$artifacts/e2e_wayland_tray_popup.png"
waysession_keys Escape
waysession_wait 30 eval 'shot after && [ "$(changed baseline after)" -lt 50 ]' || fail "popup: Esc did not close the menu"
kill -0 "$pid" || fail "popup: the program ended"
kill -TERM "$pid"
expect_end "popup"
echo "ok: ContextMenu over a focused window opens a popup over it"

# 4. waybar restarts: the item registers with the new watcher and is drawn again.
run
waysession_wait 30 registered || fail "restart: no item registered"
waysession_stop_bar || fail "restart: waybar did not go"
waysession_start_bar || fail "restart: no waybar"
waysession_wait 30 registered || fail "restart: the item did not come back"
waysession_wait 30 drawn || fail "restart: waybar draws no icon"
kill -TERM "$pid"
expect_end "SIGTERM"
echo "ok: the icon comes back after waybar restarts"
