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

# Ends a program still running at once (a test's end, a failure): nothing of it outlives the run.
snapquit_kill() {
  if [ -n "$SNAPQUIT_PID" ] && kill -0 "$SNAPQUIT_PID" 2>/dev/null; then
    kill -KILL "$SNAPQUIT_PID" 2>/dev/null || true
    wait "$SNAPQUIT_PID" 2>/dev/null || true
  fi
  SNAPQUIT_PID=
}

snapquit_cleanup() {
  snapquit_kill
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

# Gives $1 the keyboard focus: activates it (again, as long as it lacks the focus) until the
# server has the focus on it, for at most $2 seconds (10). Under load a window manager may
# still be taking a fresh window.
snapquit_focus() {
  local win=$1 deadline=$((SECONDS + ${2:-10}))
  until [ "$(xdotool getwindowfocus 2>/dev/null)" = "$win" ]; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    timeout 5 xdotool windowactivate "$win" >/dev/null 2>&1 ||
      timeout 5 xdotool windowfocus "$win" >/dev/null 2>&1 || true
    xsession_wait 2 eval '[ "$(xdotool getwindowfocus 2>/dev/null)" = "'"$win"'" ]' || true
  done
}

# Presses key $2 in window $1 once it has the focus, until COMMAND (the rest) holds: the key's
# effect, not xdotool's status, tells whether it arrived (a key that closes its window makes the
# release land on a window that is gone). A key is pressed again only when half a minute has
# shown no effect, so a slow one is never taken for a lost one.
snapquit_press() {
  local win=$1 key=$2 deadline=$((SECONDS + 120))
  shift 2
  until "$@"; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "snapquit_press: $key never took effect in $win; focus on $(xdotool getwindowfocus 2>&1)" >&2
      return 1
    fi
    snapquit_focus "$win" || continue
    # Typed as on the keyboard, into the window that has the focus: a key sent to the window
    # itself (XSendEvent) is taken by Qt's focus window, and a box that opens at its press
    # (the second of an error) took it too and closed unseen.
    xdotool key "$key" >/dev/null 2>&1 || true
    xsession_wait 30 "$@" && return 0
  done
}

# Moves the pointer onto window $1 (again, until the server has it there: a tray may still be
# placing a fresh icon), so that a click goes to it.
snapquit_point_at() {
  local win=$1
  _snapquit_pointer_on() {
    xdotool mousemove --window "$win" 11 11 >/dev/null 2>&1 || true
    [ "$(_snapquit_window_under_pointer)" = "$((win))" ]
  }
  xsession_wait 60 _snapquit_pointer_on
}

# Right-clicks the docked icon $1 until the command $2 says the popup menu is open, at most three
# times a quarter of a minute apart: on a starved machine a click can reach the icon before the
# tray has settled it and open nothing, and the next click then does. The wait after each click
# is long enough that a slow menu is never clicked shut.
snapquit_open_menu() {
  local win=$1 opened=$2 i
  for i in 1 2 3; do
    snapquit_point_at "$win" || return 1
    xdotool click 3
    xsession_wait 15 "$opened" && return 0
  done
  return 1
}

# The deepest window under the pointer (decimal): the one a click goes to.
_snapquit_window_under_pointer() {
  /usr/bin/python3 - <<'PY'
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
u = ctypes.c_ulong
i = ctypes.c_int
x.XQueryPointer.argtypes = [ctypes.c_void_p, u, ctypes.POINTER(u), ctypes.POINTER(u),
                            ctypes.POINTER(i), ctypes.POINTER(i), ctypes.POINTER(i),
                            ctypes.POINTER(i), ctypes.POINTER(ctypes.c_uint)]
d = x.XOpenDisplay(None)
if not d:
    sys.exit(1)
w = x.XDefaultRootWindow(d)
while True:
    root, child = u(), u()
    a, b, c, e = i(), i(), i(), i()
    mask = ctypes.c_uint()
    if not x.XQueryPointer(d, w, root, child, a, b, c, e, mask) or not child.value:
        break
    w = child.value
print(w)
PY
}
