# Shared by the end-to-end tray tests: snapquit started in a private X session, and checks on
# its icon. Source after xsession.sh, with $build set to the build folder.

SNAPQUIT_PID=
SNAPQUIT_LOG=

snapquit_fail() {
  echo "FAIL: $*" >&2
  echo "icons docked now:" >&2
  xsession_tray_icons >&2 || true
  if [ -n "$SNAPQUIT_LOG" ] && [ -s "$SNAPQUIT_LOG" ]; then
    echo "snapquit said:" >&2
    cat "$SNAPQUIT_LOG" >&2
  fi
  exit 1
}

snapquit_cleanup() {
  if [ -n "$SNAPQUIT_PID" ] && kill -0 "$SNAPQUIT_PID" 2>/dev/null; then
    kill -KILL "$SNAPQUIT_PID" 2>/dev/null || true
    wait "$SNAPQUIT_PID" 2>/dev/null || true
  fi
  xsession_stop
}

# Private folders, the session, then the program with no arguments.
snapquit_start() {
  [ -x "$build/snapquit" ] || { echo "FAIL: no program at $build/snapquit" >&2; exit 1; }
  trap snapquit_cleanup EXIT
  xsession_private_env
  xsession_start
  SNAPQUIT_LOG=$XSESSION_ENV_DIR/snapquit.log
  "$build/snapquit" >"$SNAPQUIT_LOG" 2>&1 </dev/null &
  SNAPQUIT_PID=$!
}

# Id of the docked icon named $1 (22 x 22 or more), empty when there is none.
snapquit_icon() {
  local id size name
  while read -r id size name; do
    if [ "$name" = "$1" ] && [ "${size%x*}" -ge 22 ] && [ "${size#*x}" -ge 22 ]; then
      echo "$id"
      return 0
    fi
  done < <(xsession_tray_icons)
  return 0
}

_snapquit_no_icon() { [ -z "$(xsession_tray_icons)" ]; }

# SIGTERM ends the program at once; its icon leaves the tray.
snapquit_end() {
  local status=0
  kill -TERM "$SNAPQUIT_PID"
  xsession_wait 30 eval '! kill -0 "$SNAPQUIT_PID" 2>/dev/null' || snapquit_fail "still running after SIGTERM"
  wait "$SNAPQUIT_PID" || status=$?
  SNAPQUIT_PID=
  [ "$status" -eq 0 ] || snapquit_fail "ended with status $status after SIGTERM"
  xsession_wait 30 _snapquit_no_icon || snapquit_fail "the icon stayed in the tray"
}

# Id of a mapped window titled exactly $1 and at least $2 pixels wide, empty when there is none.
# The docked icon carries the program's name as its title too: the width tells them apart.
snapquit_window() {
  local w info found=
  for w in $(xdotool search --name "^$1\$" 2>/dev/null); do
    info=$(xwininfo -id "$w" 2>/dev/null) || continue
    grep -q 'Map State: IsViewable' <<<"$info" || continue
    [ "$(awk '/Width:/ {print $2}' <<<"$info")" -ge "$2" ] || continue
    found=$w
  done
  echo "$found"
}

# A private program folder (after xsession_private_env): a copy of snapquit, and beside it a stub
# sq5dll that records its arguments in sq5dll.args. Sets $folder and $SNAPQUIT_LOG.
snapquit_program_folder() {
  folder=$XSESSION_ENV_DIR/program
  mkdir "$folder"
  cp "$build/snapquit" "$folder/snapquit"
  printf '#!/bin/sh\nprintf '"'"'%%s\\n'"'"' "$@" >"$0.args"\n' >"$folder/sq5dll"
  chmod +x "$folder/sq5dll"
  SNAPQUIT_LOG=$XSESSION_ENV_DIR/snapquit.log
}
