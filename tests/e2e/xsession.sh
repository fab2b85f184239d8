# A private X session for desktop tests and scripts/run: Xvfb on a free display, openbox, and the
# XEmbed tray trayer. Source it, then:
#   xsession_available        all the tools are installed (prints what is missing)
#   xsession_start            starts the session and exports DISPLAY; waits for the tray
#   xsession_start_display    Xvfb alone (no window manager, no tray); exports DISPLAY
#   xsession_stop             ends what xsession_start started (safe to call twice, or after a
#                             failed start) and removes the xsession_private_env folder
#   xsession_private_env      a private HOME, XDG_CONFIG_HOME, XDG_RUNTIME_DIR and no session
#                             bus, for tests (call before xsession_start)
#   xsession_start_tray       starts trayer (again), waits until it owns _NET_SYSTEM_TRAY_S0;
#                             XSESSION_TRAY_HEIGHT (24 unless set) is its height in pixels
#   xsession_stop_tray        ends trayer and waits until the tray selection is free
#   xsession_tray_owner       the window owning _NET_SYSTEM_TRAY_S0, or 0x0
#   xsession_tray_window      trayer's panel window
#   xsession_tray_icons       one line per docked icon: "ID WIDTHxHEIGHT NAME"
#   xsession_tray_has_icon [NAME]
#                             an icon (named NAME) is docked and at least 22 x 22
#   xsession_keyboard_grabbed a client holds the keyboard grab (an open popup menu does)
#   xsession_wait SECONDS COMMAND...
#                             polls COMMAND until it succeeds; fails after SECONDS
#   xsession_screenshot FILE [WINDOW]
#                             PNG of the screen (or of WINDOW)
# Every wait polls with a deadline; nothing sleeps blindly.

XSESSION_TIMEOUT=${XSESSION_TIMEOUT:-30}
XSESSION_DIR=${XSESSION_DIR:-}
XSESSION_XVFB_PID=${XSESSION_XVFB_PID:-}
XSESSION_WM_PID=${XSESSION_WM_PID:-}
XSESSION_TRAY_PID=${XSESSION_TRAY_PID:-}
XSESSION_ENV_DIR=${XSESSION_ENV_DIR:-}
XSESSION_TRAY_HEIGHT=${XSESSION_TRAY_HEIGHT:-24}

xsession_available() {
  local missing=() tool
  for tool in Xvfb openbox trayer xwininfo xprop xdotool xset import /usr/bin/python3; do
    command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "xsession: missing ${missing[*]}" >&2
    return 1
  fi
}

xsession_private_env() {
  XSESSION_ENV_DIR=$(mktemp -d "${TMPDIR:-/tmp}/xsession-env.XXXXXX")
  mkdir -m 0700 "$XSESSION_ENV_DIR/home" "$XSESSION_ENV_DIR/config" "$XSESSION_ENV_DIR/runtime"
  export HOME=$XSESSION_ENV_DIR/home
  export XDG_CONFIG_HOME=$XSESSION_ENV_DIR/config
  export XDG_CACHE_HOME=$XSESSION_ENV_DIR/home/.cache
  export XDG_RUNTIME_DIR=$XSESSION_ENV_DIR/runtime
  # A bus address that leads nowhere: nothing autostarts a session bus on our display.
  export DBUS_SESSION_BUS_ADDRESS=unix:path=$XSESSION_ENV_DIR/no-bus
  export QT_QPA_PLATFORM=xcb
}

xsession_wait() {
  local seconds=$1
  shift
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      return 1
    fi
    sleep 0.05
  done
}

# True while the process lives; a poll that waits on it stops early when it died.
_xsession_alive() { [ -n "${1:-}" ] && kill -0 "$1" 2>/dev/null; }

_xsession_display_ready() {
  grep -qx '[0-9][0-9]*' "$XSESSION_DIR/display" 2>/dev/null || ! _xsession_alive "$XSESSION_XVFB_PID"
}

_xsession_wm_ready() {
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
    ! _xsession_alive "$XSESSION_WM_PID"
}

xsession_tray_owner() {
  /usr/bin/python3 - <<'EOF'
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XGetSelectionOwner.restype = ctypes.c_ulong
x.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]
d = x.XOpenDisplay(None)
if not d:
    sys.exit(1)
print(hex(x.XGetSelectionOwner(d, x.XInternAtom(d, b"_NET_SYSTEM_TRAY_S0", 0))))
x.XCloseDisplay(d)
EOF
}

xsession_keyboard_grabbed() {
  /usr/bin/python3 - <<'EOF'
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XGrabKeyboard.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                            ctypes.c_int, ctypes.c_ulong]
x.XUngrabKeyboard.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]
d = x.XOpenDisplay(None)
if not d:
    sys.exit(2)
# Our own grab fails with AlreadyGrabbed (1) while another client holds it; else let go at once.
status = x.XGrabKeyboard(d, x.XDefaultRootWindow(d), 0, 1, 1, 0)
if status == 0:
    x.XUngrabKeyboard(d, 0)
x.XCloseDisplay(d)
sys.exit(0 if status == 1 else 1)
EOF
}

_xsession_tray_ready() {
  local owner
  owner=$(xsession_tray_owner 2>/dev/null) || owner=0x0
  { [ "$owner" != 0x0 ] && [ "$owner" != "$XSESSION_OLD_OWNER" ] && [ -n "$(xsession_tray_window)" ]; } ||
    ! _xsession_alive "$XSESSION_TRAY_PID"
}

_xsession_tray_free() {
  [ "$(xsession_tray_owner 2>/dev/null)" = 0x0 ]
}

xsession_tray_window() {
  # awk reads to the end: an early exit would fail the pipeline under pipefail.
  xwininfo -root -tree 2>/dev/null | awk '/\("panel" "trayer"\)/ && !found { print $1; found = 1 }'
}

xsession_tray_icons() {
  local panel line id name width height
  panel=$(xsession_tray_window)
  [ -n "$panel" ] || return 0
  local pattern='^ *(0x[0-9a-f]+) (\(has no name\)|"(.*)"): \(.*\) +([0-9]+)x([0-9]+)[+-]'
  while IFS= read -r line; do
    [[ $line =~ $pattern ]] || continue
    id=${BASH_REMATCH[1]}
    name=${BASH_REMATCH[3]}
    width=${BASH_REMATCH[4]}
    height=${BASH_REMATCH[5]}
    [ "$id" != "$panel" ] || continue
    # Docked icons are the XEmbed clients; the tray's own sockets carry no _XEMBED_INFO.
    xprop -id "$id" _XEMBED_INFO 2>/dev/null | grep -q ' = ' || continue
    echo "$id ${width}x${height} $name"
  done < <(xwininfo -id "$panel" -tree 2>/dev/null)
  return 0
}

xsession_tray_has_icon() {
  local want=${1-} id size name
  while read -r id size name; do
    if [ $# -gt 0 ] && [ "$name" != "$want" ]; then
      continue
    fi
    if [ "${size%x*}" -ge 22 ] && [ "${size#*x}" -ge 22 ]; then
      return 0
    fi
  done < <(xsession_tray_icons)
  return 1
}

xsession_screenshot() {
  import -window "${2:-root}" "$1"
}

xsession_start_tray() {
  XSESSION_OLD_OWNER=$(xsession_tray_owner 2>/dev/null) || XSESSION_OLD_OWNER=0x0
  trayer --edge top --align right --widthtype request --height "$XSESSION_TRAY_HEIGHT" --transparent false \
    --tint 0xcccccc >>"$XSESSION_DIR/trayer.log" 2>&1 </dev/null &
  XSESSION_TRAY_PID=$!
  if ! xsession_wait "$XSESSION_TIMEOUT" _xsession_tray_ready || ! _xsession_alive "$XSESSION_TRAY_PID"; then
    echo "xsession: trayer did not take the tray" >&2
    cat "$XSESSION_DIR/trayer.log" >&2
    return 1
  fi
}

# Ends one process we started: TERM, then KILL if it lingers.
_xsession_end() {
  local pid=$1
  _xsession_alive "$pid" || { wait "$pid" 2>/dev/null || true; return 0; }
  kill -TERM "$pid" 2>/dev/null || true
  if ! xsession_wait 10 eval "! kill -0 $pid 2>/dev/null"; then
    kill -KILL "$pid" 2>/dev/null || true
  fi
  wait "$pid" 2>/dev/null || true
}

xsession_stop_tray() {
  [ -n "$XSESSION_TRAY_PID" ] || return 0
  _xsession_end "$XSESSION_TRAY_PID"
  XSESSION_TRAY_PID=
  xsession_wait "$XSESSION_TIMEOUT" _xsession_tray_free
}

# Xvfb alone, for a desktop that brings its own window manager; exports DISPLAY.
xsession_start_display() {
  XSESSION_SAVED_DISPLAY=${DISPLAY-}
  XSESSION_DIR=$(mktemp -d "${TMPDIR:-/tmp}/xsession.XXXXXX")
  Xvfb -displayfd 3 -screen 0 1280x800x24 -dpi 96 -nolisten tcp -noreset \
    3>"$XSESSION_DIR/display" >"$XSESSION_DIR/xvfb.log" 2>&1 </dev/null &
  XSESSION_XVFB_PID=$!
  if ! xsession_wait "$XSESSION_TIMEOUT" _xsession_display_ready || ! _xsession_alive "$XSESSION_XVFB_PID"; then
    echo "xsession: Xvfb did not start" >&2
    cat "$XSESSION_DIR/xvfb.log" >&2
    xsession_stop
    return 1
  fi
  export DISPLAY=":$(head -n1 "$XSESSION_DIR/display")"
}

xsession_start() {
  xsession_available || return 1
  xsession_start_display || return 1

  # A key held down repeats: under load the release of a typed key can come late enough that
  # the server repeats it into the window that took the focus meanwhile. (A person at the
  # virtual desktop of scripts/run keeps it.)
  [ "${XSESSION_KEY_REPEAT:-off}" = on ] || xset r off
  openbox --sm-disable >"$XSESSION_DIR/openbox.log" 2>&1 </dev/null &
  XSESSION_WM_PID=$!
  if ! xsession_wait "$XSESSION_TIMEOUT" _xsession_wm_ready || ! _xsession_alive "$XSESSION_WM_PID"; then
    echo "xsession: openbox did not start" >&2
    cat "$XSESSION_DIR/openbox.log" >&2
    xsession_stop
    return 1
  fi

  if ! xsession_start_tray; then
    xsession_stop
    return 1
  fi
}

xsession_stop() {
  [ -z "$XSESSION_TRAY_PID" ] || _xsession_end "$XSESSION_TRAY_PID"
  [ -z "$XSESSION_WM_PID" ] || _xsession_end "$XSESSION_WM_PID"
  [ -z "$XSESSION_XVFB_PID" ] || _xsession_end "$XSESSION_XVFB_PID"
  XSESSION_TRAY_PID= XSESSION_WM_PID= XSESSION_XVFB_PID=
  if [ -n "$XSESSION_ENV_DIR" ]; then
    rm -rf "$XSESSION_ENV_DIR"
    XSESSION_ENV_DIR=
  fi
  if [ -n "$XSESSION_DIR" ]; then
    rm -rf "$XSESSION_DIR"
    XSESSION_DIR=
    if [ -n "${XSESSION_SAVED_DISPLAY-}" ]; then
      export DISPLAY=$XSESSION_SAVED_DISPLAY
    else
      unset DISPLAY
    fi
  fi
  return 0
}
