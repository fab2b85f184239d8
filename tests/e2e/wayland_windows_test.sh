#!/usr/bin/env bash
# Every window maps on a Wayland compositor (headless sway, waysession.sh): the real program's
# Configure window ("snapquit /C"), About ("/?"), welcome (first run) and an error box whose F1
# opens the help viewer; the editor, the picture window, the wizard and the countdown from a
# driver. Dialogs float at their own size in the middle of the usable screen (the compositor
# places them: a Wayland program cannot), the picture window covers the output. The program's
# own popup menu is an xdg popup over the focused window, and no window at all when none of
# ours is focused. A screenshot of each lands in the artifacts. Argument: the build folder.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/waysession.sh
source "$here/waysession.sh"
waysession_available || exit 77
waysession_as_user "$1" "$0"
build=$1
artifacts=${SNAPQUIT_ARTIFACTS:-$build/artifacts}
mkdir -p "$artifacts"

fail() { waysession_fail "$@"; }
cleanup() {
  waysession_end_program
  if [ -n "${folder:-}" ] && [ -n "$(helper_pids)" ]; then
    kill -KILL $(helper_pids) 2>/dev/null || true
  fi
  waysession_stop
}
trap cleanup EXIT
waysession_private_env
# Should a countdown ever reach zero, its command must reach no real system bus.
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$WAYSESSION_ENV_DIR/no-system-bus
waysession_start

# A private program folder: the program, the viewer and the help file, and a stub companion.
folder=$WAYSESSION_ENV_DIR/program
mkdir "$folder"
cp "$build/snapquit" "$build/sqhelp" "$build/sqhd.hlp" "$folder/"
printf '#!/bin/sh\nprintf '"'"'%%s\\n'"'"' "$@" >"$0.args"\n' >"$folder/sq5dll"
chmod +x "$folder/sq5dll"
driver=$build/tests/e2e/window_driver
helper_pids() { pgrep -x -f "$folder/sqhelp.*" || true; }

# Starts one program with a fresh store (or the one given in $store_kind) and its own log.
start() {
  log=$WAYSESSION_ENV_DIR/$1.log
  shift
  "$@" >"$log" 2>&1 </dev/null &
  pid=$!
}
# Ends it and waits until none of its windows is left.
finish() {
  waysession_end_program
  waysession_wait 30 eval '[ -z "$(waysession_views)" ]' || fail "windows stayed after the program ended"
}
fresh_store() {
  rm -rf "$XDG_CONFIG_HOME/Snapquit"
}
# The store as the first run left it, so no welcome window comes up.
known_store() {
  fresh_store
  cp -a "$WAYSESSION_ENV_DIR/first-run" "$XDG_CONFIG_HOME/Snapquit"
}

# awk reads to the end: an early exit would fail the pipeline under pipefail.
view_of() { waysession_views | awk -F'\t' -v t="$1" '$4 == t && !found { print $2 " " $3; found = 1 }'; }

# The window titled $1 is mapped as $2 (floating, fullscreen, tiled); floating ones sit about
# the middle of the screen (sway's placement: a Wayland program cannot place its windows).
# Screenshot to e2e_wayland_$3.png.
expect_window() {
  local title=$1 kind=$2 shot=$3 view size centre
  waysession_wait 30 waysession_has_view "$title" || fail "$shot: no window titled \"$title\""
  view=$(view_of "$title")
  [ "${view%% *}" = "$kind" ] || fail "$shot: \"$title\" is ${view%% *}, not $kind"
  size=${view#* }
  size=${size%@*}
  [ "${size%x*}" -ge 100 ] && [ "${size#*x}" -ge 40 ] || fail "$shot: \"$title\" is only $size"
  if [ "$kind" = floating ]; then
    centre=${view#*@}
    near "$centre" "$(usable_centre)" || fail "$shot: \"$title\" is centred at $centre, not $(usable_centre)"
  fi
  waysession_screenshot "$artifacts/e2e_wayland_$shot.png"
  echo "ok: $shot: \"$title\" $view"
}
# Two points X,Y within 20 pixels of each other: sway centres a window on the output or on the
# area below the bar, with or without its title bar.
near() {
  local dx=$((${1%,*} - ${2%,*})) dy=$((${1#*,} - ${2#*,}))
  [ "${dx#-}" -le 20 ] && [ "${dy#-}" -le 20 ]
}
usable_centre() {
  swaymsg -t get_workspaces | /usr/bin/python3 -c '
import json, sys
r = [w for w in json.load(sys.stdin) if w["focused"]][0]["rect"]
print("%d,%d" % (r["x"] + r["width"] // 2, r["y"] + r["height"] // 2))'
}

# 1. The real program: the welcome window of a first run, Configure alone, About alone.
fresh_store
start welcome "$folder/snapquit"
expect_window "Welcome!" floating welcome
# The window may map while the first run still writes its defaults.
stored() { grep -qx "$1" "$XDG_CONFIG_HOME/Snapquit/Snapquit.conf" 2>/dev/null; }
waysession_wait 30 eval 'stored sqverstr=5100 && stored sqiconstr=red' || fail "welcome: the first run stored no defaults"
finish
cp -a "$XDG_CONFIG_HOME/Snapquit" "$WAYSESSION_ENV_DIR/first-run"

known_store
start configure "$folder/snapquit" /C
expect_window "Configure Snapquit" floating configure
[ "$(waysession_views | cut -f4-)" = "Configure Snapquit" ] || fail "configure: other windows as well"
finish

start about "$folder/snapquit" "/?"
expect_window Snapquit floating about
finish

# 2. An error box (the store cannot be read: a plain file where its folder should be); F1 in it
# opens the help viewer, a normal window that the compositor tiles.
fresh_store
: >"$XDG_CONFIG_HOME/Snapquit"
start box "$folder/snapquit"
expect_window Snapquit floating box
waysession_wait 30 waysession_focused Snapquit || fail "box: the error box has no focus"
waysession_keys F1
expect_window "Snapquit Help Desk" tiled help
waysession_has_view Snapquit || fail "help: the box closed on F1"
kill -KILL $(helper_pids) 2>/dev/null || true
finish

# 3. The windows the program opens from its menu and the Configure window, from the driver.
known_store
while IFS='|' read -r name title kind; do
  start "$name" "$driver" "$name" "$folder"
  expect_window "$title" "$kind" "$name"
  [ "$(waysession_views | cut -f4-)" = "$title" ] || fail "$name: other windows than \"$title\""
  finish
done <<'EOF'
editor|Configure Snapquit|floating
wizard|Snapquit Shortcut Wizard|floating
countdown|Snapquit|floating
picture|QRV|fullscreen
EOF

# 4. The popup menu. With no window of ours there is nothing to hang a popup on: no window
# shows, and the menu call returns at once.
said() { grep -qx "$1" "$log"; }
start menu "$driver" menu "$folder"
waysession_wait 30 said "menu closed" || fail "menu: the menu call did not return"
[ -z "$(waysession_views)" ] || fail "menu: a window was shown for the menu"
echo "ok: menu: no window without a window of ours"
finish

# Over the focused Configure window, once it had the user's key (Shift), the menu is an xdg
# popup: it is drawn, and sway's list of windows still holds the Configure window alone.
start configure-menu "$driver" configure-menu "$folder"
waysession_wait 30 waysession_has_view "Configure Snapquit" || fail "configure-menu: no Configure window"
waysession_wait 30 waysession_focused "Configure Snapquit" || fail "configure-menu: no focus"
waysession_wait 30 eval 'waysession_keys Shift_L; said "menu shown"' || fail "configure-menu: no menu shown"
[ "$(waysession_views | cut -f4-)" = "Configure Snapquit" ] || fail "configure-menu: the menu is a window of its own"
waysession_screenshot "$artifacts/e2e_wayland_menu.png"
# Its first entry, About, opens the About window.
waysession_keys Down Return
waysession_wait 30 said "menu closed" || fail "configure-menu: the menu did not close"
expect_window Snapquit floating menu_about
finish
