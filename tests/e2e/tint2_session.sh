# shellcheck shell=bash
# tint2 as the XEmbed tray of a private X session, in place of trayer. Source after xsession.sh:
#   tint2_available           tint2 is installed
#   tint2_start               ends trayer, starts tint2 with tests/e2e/tint2rc, waits until it
#                             owns _NET_SYSTEM_TRAY_S0 and its panel is up
#   tint2_stop                ends tint2 (safe to call twice)
# From tint2_start on, xsession_tray_window names tint2's panel, so xsession_tray_icons and the
# snapquit_icon checks built on it look at the icons docked there.

TINT2_PID=
TINT2_RC=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/tint2rc

tint2_available() {
  command -v tint2 >/dev/null 2>&1 || { echo "tint2_session: tint2 is not installed" >&2; return 1; }
}

_tint2_panel_window() {
  # awk reads to the end: an early exit would fail the pipeline under pipefail.
  xwininfo -root -tree 2>/dev/null | awk '/\("tint2" "Tint2"\)/ && !found { print $1; found = 1 }'
}

_tint2_ready() {
  local owner
  owner=$(xsession_tray_owner 2>/dev/null) || owner=0x0
  { [ "$owner" != 0x0 ] && [ -n "$(_tint2_panel_window)" ]; } ||
    ! _xsession_alive "$TINT2_PID"
}

tint2_start() {
  tint2_available || return 1
  xsession_stop_tray || return 1
  # The session library finds trayer's panel by its class; from here on the tray is tint2's.
  # shellcheck disable=SC2317 # called by the library's functions
  xsession_tray_window() { _tint2_panel_window; }
  tint2 -c "$TINT2_RC" >>"$XSESSION_DIR/tint2.log" 2>&1 </dev/null &
  TINT2_PID=$!
  if ! xsession_wait "$XSESSION_TIMEOUT" _tint2_ready || ! _xsession_alive "$TINT2_PID"; then
    echo "tint2_session: tint2 did not take the tray" >&2
    cat "$XSESSION_DIR/tint2.log" >&2
    return 1
  fi
}

tint2_stop() {
  [ -n "$TINT2_PID" ] || return 0
  _xsession_end "$TINT2_PID"
  TINT2_PID=
}
