#!/usr/bin/env bash
# No tray manager when snapquit starts: it starts up all the same, shows no stray window for its
# icon, waits, and docks once a tray manager appears. Argument: the build folder.
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/xsession.sh
source "$here/xsession.sh"
# shellcheck source=tests/e2e/snapquit_tray.sh
source "$here/snapquit_tray.sh"
xsession_available || exit 77
[ -x "$build/snapquit" ] || { echo "FAIL: no program at $build/snapquit" >&2; exit 1; }

trap snapquit_cleanup EXIT
xsession_private_env
xsession_start
xsession_stop_tray || snapquit_fail "the tray did not go before the start"
[ "$(xsession_tray_owner)" = 0x0 ] || snapquit_fail "a tray manager is still there"

SNAPQUIT_LOG=$XSESSION_ENV_DIR/snapquit.log
"$build/snapquit" >"$SNAPQUIT_LOG" 2>&1 </dev/null &
SNAPQUIT_PID=$!

# A first run stores the defaults at the end of its start-up: from then on it is idle.
defaults_stored() { grep -qs '^sql2str=5$' "$XDG_CONFIG_HOME/Snapquit/Snapquit.conf"; }
xsession_wait 30 defaults_stored || snapquit_fail "start-up did not finish without a tray"
kill -0 "$SNAPQUIT_PID" 2>/dev/null || snapquit_fail "snapquit ended without a tray"

# The icon's window must not be mapped loose on the desktop meanwhile.
stray=$(xwininfo -root -children 2>/dev/null | grep -E '"Snapquit( - Loading)?"' || true)
for id in $(awk '{ print $1 }' <<<"$stray"); do
  if xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable'; then
    snapquit_fail "the icon shows as a window of its own: $id"
  fi
done

xsession_start_tray || snapquit_fail "no tray manager"
xsession_wait 30 eval '[ -n "$(snapquit_icon Snapquit)" ]' ||
  snapquit_fail "the icon did not dock in the tray that appeared later"
[ "$(xsession_tray_icons | wc -l)" -eq 1 ] || snapquit_fail "more than one icon"
echo "ok: docked in a tray that appeared after the start"
snapquit_end
