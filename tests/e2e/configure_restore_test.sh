#!/usr/bin/env bash
# The Configure window under a real window manager after the shortcut wizard minimized it: each
# later "Configure" from the tray menu shows it normal (WM_STATE Normal, no _NET_WM_STATE_HIDDEN),
# viewable and with the focus, both after the user restored and closed it and while it was still
# minimized. Argument: the build folder.
set -Eeuo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/xsession.sh
source "$here/xsession.sh"
# shellcheck source=tests/e2e/snapquit_tray.sh
source "$here/snapquit_tray.sh"
xsession_available || exit 77
trap 'snapquit_fail "line $LINENO: $BASH_COMMAND failed"' ERR
artifacts=${SNAPQUIT_ARTIFACTS:-$build/artifacts}
mkdir -p "$artifacts"

wm_state() { xprop -id "$1" WM_STATE 2>/dev/null | awk '/window state:/ { print $3 }'; }
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
hidden_by_wm() { xprop -id "$1" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_HIDDEN; }
active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
iconic() { [ "$(wm_state "$1")" = Iconic ]; }
shown_normal() { [ "$(wm_state "$1")" = Normal ] && viewable "$1" && ! hidden_by_wm "$1"; }
put_away() { ! viewable "$1" && [ "$(wm_state "$1")" != Normal ] && [ "$(wm_state "$1")" != Iconic ]; }
state_of() {
  echo "WM_STATE: $(wm_state "$1"); $(xprop -id "$1" _NET_WM_STATE 2>/dev/null);" \
    "active: $(xdotool getactivewindow 2>/dev/null) (want $1)"
}

configure() { snapquit_window "Configure Snapquit" 300; }
wizard() { snapquit_window "Snapquit Shortcut Wizard" 200; }
visible() { xdotool search --onlyvisible --pid "$SNAPQUIT_PID" 2>/dev/null | wc -l; }
before=0
menu_open() { [ "$(visible)" -gt "$before" ]; }

# "Configure" from the tray icon's menu: About, Configure, Help, Close.
menu_configure() {
  local id
  before=$(visible)
  id=$(snapquit_icon Snapquit)
  snapquit_open_menu "$id" menu_open || snapquit_fail "no popup menu appeared"
  # Keys typed before the menu holds the keyboard go elsewhere.
  xsession_wait 30 xsession_keyboard_grabbed || snapquit_fail "the menu never took the keyboard"
  xdotool key --delay 60 Down Down Return
}

# The Desktop Icon tab's "Start Shortcut Wizard", by its mnemonics, on the Configure window.
start_wizard() {
  xdotool windowactivate --sync "$cfg" 2>/dev/null || xdotool windowfocus --sync "$cfg"
  xdotool key --delay 60 alt+d alt+w
  xsession_wait 30 eval '[ -n "$(wizard)" ]' || snapquit_fail "no wizard"
  xsession_wait 30 iconic "$cfg" || snapquit_fail "the wizard left Configure $(state_of "$cfg")"
  local wiz
  wiz=$(wizard)
  xdotool windowactivate --sync "$wiz" 2>/dev/null || xdotool windowfocus --sync "$wiz"
  xdotool key Escape
  xsession_wait 30 eval '[ -z "$(wizard)" ]' || snapquit_fail "Esc left the wizard open"
  iconic "$cfg" || snapquit_fail "closing the wizard changed Configure: $(state_of "$cfg")"
}

expect_configure_in_front() {
  xsession_wait 30 eval 'shown_normal "$cfg" && active "$cfg"' ||
    snapquit_fail "$1: Configure came back as $(state_of "$cfg")"
}

snapquit_start
xsession_wait 30 eval '[ -n "$(snapquit_icon Snapquit)" ]' || snapquit_fail "no icon named Snapquit"
xsession_wait 30 eval 'xdotool search --name "^Welcome!$" >/dev/null' || snapquit_fail "no welcome window"
xdotool search --name "^Welcome!$" windowclose 2>/dev/null || xdotool search --name "^Welcome!$" windowkill 2>/dev/null || true
# Gone before the menu counts windows: a welcome window on its way out would hide the menu's.
xsession_wait 30 eval '! xdotool search --onlyvisible --name "^Welcome!$" >/dev/null 2>&1' ||
  snapquit_fail "the welcome window stayed"

menu_configure
xsession_wait 30 eval '[ -n "$(configure)" ]' || snapquit_fail "no Configure window"
cfg=$(configure)
expect_configure_in_front "the first opening"

# The user restores the minimized window through the window manager, then closes it (Esc).
start_wizard
xdotool windowactivate --sync "$cfg" 2>/dev/null || true
xsession_wait 30 shown_normal "$cfg" || snapquit_fail "the window manager did not restore Configure"
xdotool windowfocus --sync "$cfg" 2>/dev/null || true
xdotool key Escape
xsession_wait 30 put_away "$cfg" || snapquit_fail "Esc did not put Configure away: $(state_of "$cfg")"
menu_configure
expect_configure_in_front "after restoring and closing it"
xsession_screenshot "$artifacts/e2e_configure_after_wizard.png"

# Chosen again while the wizard's minimize still holds.
start_wizard
menu_configure
expect_configure_in_front "while still minimized"
echo "ok: Configure comes back normal and in front after the wizard"
