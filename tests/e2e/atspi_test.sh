#!/usr/bin/env bash
# What a screen reader hears of the Configure window and the wizard, read from the real AT-SPI
# tree: a private X session, a private session bus with the accessibility bus on it, and the
# program opened with /C. Argument: the build folder.
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/xsession.sh
source "$here/xsession.sh"
xsession_available || exit 77
if [ ! -x /usr/libexec/at-spi-bus-launcher ] || ! command -v dbus-run-session >/dev/null ||
  ! /usr/bin/python3 -c 'import pyatspi' 2>/dev/null; then
  echo "atspi: at-spi2-core, dbus or python3-pyatspi missing" >&2
  exit 77
fi
[ -x "$build/snapquit" ] || { echo "FAIL: no program at $build/snapquit" >&2; exit 1; }
trap xsession_stop EXIT
xsession_private_env
unset DBUS_SESSION_BUS_ADDRESS # dbus-run-session gives the private one
xsession_start
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
dbus-run-session -- /usr/bin/python3 "$here/atspi_tree.py" "$build/snapquit"
