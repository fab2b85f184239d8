#!/usr/bin/env bash
# The program ends cleanly, not by a signal, when the Wayland compositor goes away under it: with
# only its tray item, the welcome window of a first run, the Configure window (/C) and About
# (/?). A fresh headless sway for each case (waysession.sh). Argument: the build folder.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/waysession.sh
source "$here/waysession.sh"
waysession_available || exit 77
waysession_as_user "$1" "$0"
build=$1

fail() { waysession_fail "$@"; }
trap 'waysession_end_program; waysession_stop' EXIT

ended() { ! kill -0 "$pid" 2>/dev/null; }
registered() { [ -n "$(/usr/bin/python3 "$here/sni_host.py" items 2>/dev/null)" ]; }

# name | what must be there before the compositor goes | arguments
cases=(
  "tray item|item|"
  "welcome window|Welcome!|"
  "Configure window|Configure Snapquit|/C"
  "About window|Snapquit|/?"
)
for c in "${cases[@]}"; do
  IFS='|' read -r name ready args <<<"$c"
  waysession_private_env
  export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$WAYSESSION_ENV_DIR/no-system-bus
  waysession_start || fail "$name: no Wayland session"
  if [ "$name" != "welcome window" ]; then
    # A store left by a first run, so no welcome window comes up.
    mkdir -p "$XDG_CONFIG_HOME/Snapquit"
    printf '[Configuration]\nsqverstr=5100\n' >"$XDG_CONFIG_HOME/Snapquit/Snapquit.conf"
  fi
  log=$WAYSESSION_ENV_DIR/program.log
  # shellcheck disable=SC2086 # one switch or none
  "$build/snapquit" $args >"$log" 2>&1 </dev/null &
  pid=$!
  if [ "$ready" = item ]; then
    waysession_wait 30 registered || fail "$name: the item never registered"
  else
    waysession_wait 30 waysession_has_view "$ready" || fail "$name: no window titled \"$ready\""
  fi
  kill -KILL "$WAYSESSION_SWAY_PID"
  waysession_wait 60 ended || fail "$name: the program lives on after the compositor went"
  status=0
  wait "$pid" 2>/dev/null || status=$?
  pid=
  [ "$status" -lt 128 ] || fail "$name: ended by signal $((status - 128))"
  echo "ok: $name: exit status $status when the compositor went"
  waysession_stop
done
