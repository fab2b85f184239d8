#!/usr/bin/env bash
# GNOME Shell 43 with its AppIndicator extension, clicked as a user does (xdotool on the screen
# the shell draws). $2 "x11": gnome-shell --x11, where the extension's XEmbed tray takes the icon;
# "wayland": the shell nested on Wayland and the program native there, where the icon is our
# StatusNotifierItem; "xwayland": the same shell with its Xwayland and the program on it (xcb),
# where the icon is our item too (the XEmbed tray there would put our menus far from the icon).
# All: a left double click starts the companion with "/S" and a single
# click never does; the right click shows the popup menu at the icon and its "Close" ends the
# program; with the right click bound to a command the icon is still shown. Argument 1: the
# build folder.
set -euo pipefail
build=$1
mode=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/xsession.sh
source "$here/xsession.sh"
# shellcheck source=tests/e2e/snapquit_tray.sh
source "$here/snapquit_tray.sh"
# shellcheck source=tests/e2e/sni_session.sh
source "$here/sni_session.sh"
# shellcheck source=tests/e2e/gnome_session.sh
source "$here/gnome_session.sh"
xsession_available || exit 77
gnome_available || exit 77
if [ "$mode" = xwayland ] && ! command -v Xwayland >/dev/null 2>&1; then
  echo "SKIP: gnome: missing xwayland" >&2
  exit 77
fi
artifacts=${SNAPQUIT_ARTIFACTS:-$build/artifacts}
mkdir -p "$artifacts"

cleanup() {
  snapquit_kill
  gnome_stop
  sni_stop
  xsession_stop
}
trap cleanup EXIT
xsession_private_env
# A shell that cannot start here at all skips the test, in one line.
why=$XSESSION_ENV_DIR/start.err
if [ "$mode" = wayland ]; then
  gnome_start_wayland 2>"$why" ||
    { echo "SKIP: GNOME Shell does not start nested on Wayland here: $(head -n1 "$why")" >&2; exit 77; }
  export QT_QPA_PLATFORM=wayland
elif [ "$mode" = xwayland ]; then
  gnome_start_wayland xwayland 2>"$why" ||
    { echo "SKIP: GNOME Shell does not start nested on Wayland with Xwayland here: $(head -n1 "$why")" >&2; exit 77; }
else
  gnome_start_x11 2>"$why" ||
    { echo "SKIP: GNOME Shell does not start on X11 here: $(head -n1 "$why")" >&2; exit 77; }
fi
snapquit_program_folder
# The program's X display: Xvfb, or the shell's Xwayland; xdotool clicks on Xvfb all the same.
on_display=()
[ "$mode" != xwayland ] ||
  on_display=(env DISPLAY="$GNOME_XWAYLAND_DISPLAY" XAUTHORITY="$GNOME_XWAYLAND_AUTH")

run() {
  rm -f "$folder/sq5dll.args"
  "${on_display[@]}" "$folder/snapquit" >"$SNAPQUIT_LOG" 2>&1 </dev/null &
  SNAPQUIT_PID=$!
}
ended() { ! kill -0 "$SNAPQUIT_PID" 2>/dev/null; }
recorded() { [ -f "$folder/sq5dll.args" ] && [ "$(cat "$folder/sq5dll.args")" = "$1" ]; }
shown() { [ -n "$(gnome_top_bar_icon)" ]; }
# On X11 the icon is docked in the extension's tray; on Wayland and Xwayland it is our item.
placed() {
  if [ "$mode" != x11 ]; then
    [ "$(sni_items | wc -l)" -eq 1 ]
  else
    [ -n "$(docked)" ] && [ -z "$(sni_items)" ]
  fi
}
# The shell's tray draws icons at 16 pixels: any size, but embedded (not a top-level window).
docked() {
  local id root parent
  root=$(xwininfo -root 2>/dev/null | awk '/Window id:/ { print $4 }')
  for id in $(xdotool search --name '^Snapquit$' 2>/dev/null); do
    xprop -id "$id" _XEMBED_INFO 2>/dev/null | grep -q ' = ' || continue
    parent=$(xwininfo -children -id "$id" 2>/dev/null | awk '/Parent window id:/ { print $4 }')
    [ -n "$parent" ] && [ "$parent" != "$root" ] && echo "$id" && return 0
  done
  return 0
}
# The picture changes while the program loads: the red mark is waited for.
point_at_icon() {
  local spot=
  xsession_wait 30 eval 'spot=$(gnome_top_bar_icon); [ -n "$spot" ]' ||
    snapquit_fail "no icon in the top bar to point at"
  xdotool mousemove "${spot% *}" "${spot#* }"
}
expect_end() {
  xsession_wait 30 ended || snapquit_fail "$1: still running"
  wait "$SNAPQUIT_PID" 2>/dev/null || true
  SNAPQUIT_PID=
  xsession_wait 30 eval '! shown' || snapquit_fail "$1: the icon stayed in the top bar"
  # The watcher drops the item of an ended program a little later; until then the shell may
  # draw it beside the next run's icon, where the pointer would find it.
  xsession_wait 30 eval '[ -z "$(sni_items)" ]' || snapquit_fail "$1: the watcher kept the item"
}
# The shell's own menu or ours: either takes the keyboard (ours on X11 grabs it).
menu_keys() { xdotool key --delay 80 "$@"; }
# Below the icon, where a menu opens: a picture before the click, then a change from it.
below_icon() { import -window root -crop 400x300+880+34 +repage "$1" 2>/dev/null; }
menu_open() {
  below_icon "$XSESSION_ENV_DIR/below-now.png" || return 1
  local changed
  changed=$(compare -metric AE -fuzz 10% "$XSESSION_ENV_DIR/below-before.png" \
    "$XSESSION_ENV_DIR/below-now.png" null: 2>&1) || true
  [ "${changed%%.*}" -gt 5000 ] 2>/dev/null
}

# 1. First run: the icon shows in the top bar; a single click starts nothing, a double click
# shuts down.
run
xsession_wait 60 placed || snapquit_fail "first run: the icon is not where it belongs ($mode)"
xsession_wait 60 shown || snapquit_fail "first run: no icon in the top bar"
if [ "$mode" != wayland ]; then
  xsession_wait 30 eval '"${on_display[@]}" xdotool search --name "^Welcome!$" >/dev/null' ||
    snapquit_fail "first run: no welcome window"
  "${on_display[@]}" xdotool search --name "^Welcome!$" windowclose 2>/dev/null || true
fi
xsession_screenshot "$artifacts/e2e_gnome_${mode}_bar.png"
point_at_icon
xdotool click 1
# GNOME opens its menu for a single click on the item once the double-click time is over; a
# second click on the icon closes it again.
xsession_wait 5 eval '[ -f "$folder/sq5dll.args" ]' && snapquit_fail "a single click started sq5dll"
menu_keys Escape
sni_double_click_until /S recorded || snapquit_fail "double click: sq5dll was not started with exactly /S"
expect_end "double click"
echo "ok: double click on GNOME ($mode)"

# 2. The right click shows the popup menu at the icon; its fourth entry, "Close", ends it.
run
xsession_wait 60 placed || snapquit_fail "menu: the icon is not where it belongs"
xsession_wait 60 shown || snapquit_fail "menu: no icon in the top bar"
point_at_icon
below_icon "$XSESSION_ENV_DIR/below-before.png"
xdotool click 3
xsession_wait 30 menu_open || snapquit_fail "menu: no menu opened below the icon"
if [ "$mode" = x11 ]; then
  xsession_wait 30 xsession_keyboard_grabbed || snapquit_fail "menu: no popup menu took the keyboard"
fi
xsession_screenshot "$artifacts/e2e_gnome_${mode}_menu.png"
menu_keys Down Down Down Down Return
expect_end "menu Close"
[ ! -f "$folder/sq5dll.args" ] || snapquit_fail "menu Close: sq5dll was started"
echo "ok: menu Close on GNOME ($mode)"

# 3. The right click bound to a command: the icon is there all the same, and the double click
# still shuts down.
conf=$XDG_CONFIG_HOME/Snapquit/Snapquit.conf
grep -q '^sqr1str=1$' "$conf" || snapquit_fail "the right click was not stored as the popup menu"
sed -i 's/^sqr1str=1$/sqr1str=5/' "$conf"
run
xsession_wait 60 placed || snapquit_fail "bound right click: the icon is not where it belongs"
xsession_wait 60 shown || snapquit_fail "bound right click: no icon in the top bar"
point_at_icon
sni_double_click_until /S recorded || snapquit_fail "bound right click: the double click did not start /S"
expect_end "bound right click"
echo "ok: the icon stays with another right-click binding on GNOME ($mode)"
