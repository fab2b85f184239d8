# A private Wayland session for desktop tests: headless sway (pixman, no input devices but a
# virtual keyboard), waybar with its tray (the StatusNotifierWatcher and host), and a session
# bus of its own. sway will not
# run as root: a script started as root runs itself again as an unprivileged user first.
# Source it, then:
#   waysession_available      all the tools are installed (prints what is missing)
#   waysession_as_user BUILD SCRIPT ARGS...
#                             as root: runs SCRIPT again as $WAYSESSION_USER (nobody), in a
#                             folder of that user's, and exits with its status; copies its
#                             screenshots to $SNAPQUIT_ARTIFACTS afterwards. SCRIPT gets the
#                             build folder as its first argument: BUILD, or a copy of
#                             $WAYSESSION_PROGRAMS when that user cannot read BUILD. As anyone
#                             else: returns at once.
#   waysession_private_env    a private HOME, XDG_CONFIG_HOME and XDG_RUNTIME_DIR (0700)
#   waysession_start          the bus, sway and waybar; exports WAYLAND_DISPLAY, SWAYSOCK,
#                             DBUS_SESSION_BUS_ADDRESS and QT_QPA_PLATFORM=wayland; waits until
#                             waybar's watcher is on the bus
#   waysession_stop           ends what waysession_start started (safe to call twice) and
#                             removes the private folders
#   waysession_start_bar, waysession_stop_bar
#                             start waybar again, end it (waits until its watcher left the bus)
#   waysession_keys KEY...    presses and releases each key (xkb names: F1, Escape, Shift_L) in
#                             the focused window
#   waysession_wait SECONDS COMMAND...
#                             polls COMMAND until it succeeds; fails after SECONDS
#   waysession_has_name NAME  NAME has an owner on the session bus
#   waysession_views          one line per mapped window: "APP_ID<TAB>WIDTHxHEIGHT<TAB>TITLE"
#   waysession_has_view TITLE a window titled exactly TITLE is mapped
#   waysession_focused TITLE  that window has the focus (keys go to it)
#   waysession_screenshot FILE [TITLE]
#                             PNG of the output (or of the window titled TITLE)
# Every wait polls with a deadline; nothing sleeps blindly.

WAYSESSION_TIMEOUT=${WAYSESSION_TIMEOUT:-30}
WAYSESSION_USER=${WAYSESSION_USER:-nobody}
# What waysession_as_user copies from the build folder when the user cannot read it.
WAYSESSION_PROGRAMS=${WAYSESSION_PROGRAMS:-snapquit sqhelp sqhd.hlp sq5dll tests/e2e/window_driver}
WAYSESSION_DIR=${WAYSESSION_DIR:-}
WAYSESSION_ENV_DIR=${WAYSESSION_ENV_DIR:-}
WAYSESSION_BUS_PID=${WAYSESSION_BUS_PID:-}
WAYSESSION_SWAY_PID=${WAYSESSION_SWAY_PID:-}
WAYSESSION_BAR_PID=${WAYSESSION_BAR_PID:-}
WAYSESSION_KEYBOARD_PID=${WAYSESSION_KEYBOARD_PID:-}

_waysession_qt_plugin() {
  local dir
  for dir in /usr/lib/*/qt6/plugins/platforms; do
    [ -e "$dir/libqwayland-generic.so" ] && return 0
  done
  return 1
}

waysession_available() {
  local missing=() tool
  for tool in sway swaymsg waybar grim wtype dbus-daemon dbus-send /usr/bin/python3; do
    command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
  done
  if [ "$(id -u)" -eq 0 ]; then
    command -v setpriv >/dev/null 2>&1 || missing+=(setpriv)
    if ! id -u "$WAYSESSION_USER" >/dev/null 2>&1; then
      missing+=("the user $WAYSESSION_USER")
    elif command -v setpriv >/dev/null 2>&1 && ! _waysession_user_run true 2>/dev/null; then
      missing+=("the right to run as $WAYSESSION_USER")
    fi
  fi
  _waysession_qt_plugin || missing+=("Qt's wayland platform (qt6-wayland)")
  if [ ${#missing[@]} -gt 0 ]; then
    echo "waysession: missing ${missing[*]}" >&2
    return 1
  fi
}

_waysession_user_run() {
  setpriv --reuid="$(id -u "$WAYSESSION_USER")" --regid="$(id -g "$WAYSESSION_USER")" \
    --clear-groups "$@"
}

waysession_as_user() {
  local build=$1 script=$2
  shift 2
  [ "$(id -u)" -eq 0 ] || return 0
  local base status=0 artifacts=${SNAPQUIT_ARTIFACTS:-$build/artifacts}
  base=$(mktemp -d "${TMPDIR:-/tmp}/waysession-user.XXXXXX")
  chmod 0711 "$base"
  mkdir "$base/artifacts"
  chown "$WAYSESSION_USER" "$base/artifacts"
  local run_build=$build run_script=$script
  if ! _waysession_user_run test -r "$script" -a -x "$build/snapquit"; then
    # A tree under a private home: the user gets copies of what the tests run.
    mkdir "$base/build" "$base/e2e"
    cp -p "$(dirname "$script")"/*.sh "$(dirname "$script")"/*.py "$base/e2e/"
    local f
    for f in $WAYSESSION_PROGRAMS; do
      [ -e "$build/$f" ] || continue
      mkdir -p "$base/build/$(dirname "$f")"
      cp -p "$build/$f" "$base/build/$f"
    done
    chmod -R a+rX "$base/build" "$base/e2e"
    run_build=$base/build
    run_script=$base/e2e/$(basename "$script")
  fi
  _waysession_user_run env SNAPQUIT_ARTIFACTS="$base/artifacts" \
    TMPDIR=/tmp HOME=/nonexistent bash "$run_script" "$run_build" "$@" </dev/null || status=$?
  mkdir -p "$artifacts"
  cp "$base/artifacts"/* "$artifacts/" 2>/dev/null || true
  rm -rf "$base"
  exit "$status"
}

waysession_private_env() {
  WAYSESSION_ENV_DIR=$(mktemp -d "${TMPDIR:-/tmp}/waysession-env.XXXXXX")
  mkdir -m 0700 "$WAYSESSION_ENV_DIR/home" "$WAYSESSION_ENV_DIR/config" "$WAYSESSION_ENV_DIR/runtime"
  export HOME=$WAYSESSION_ENV_DIR/home
  export XDG_CONFIG_HOME=$WAYSESSION_ENV_DIR/config
  export XDG_CACHE_HOME=$WAYSESSION_ENV_DIR/home/.cache
  export XDG_RUNTIME_DIR=$WAYSESSION_ENV_DIR/runtime
  unset DISPLAY WAYLAND_DISPLAY SWAYSOCK
}

# The same polls as the X session's: every wait has a deadline.
# shellcheck source=tests/e2e/xsession.sh
source "$(dirname "${BASH_SOURCE[0]}")/xsession.sh"
waysession_wait() { xsession_wait "$@"; }
_waysession_alive() { _xsession_alive "$@"; }

# The program a test runs ($pid) and its output ($log), for waysession_fail and
# waysession_end_program.
pid=
log=

# Says what went wrong (and waysession_fail_extra's lines, where a test defines it), the windows
# and what the program said, then ends the test.
waysession_fail() {
  echo "FAIL: $*" >&2
  if declare -F waysession_fail_extra >/dev/null; then
    waysession_fail_extra >&2 || true
  fi
  echo "windows now:" >&2
  waysession_views >&2 || true
  if [ -n "$log" ] && [ -s "$log" ]; then
    echo "the program said:" >&2
    cat "$log" >&2
  fi
  exit 1
}

# Kills the program where it still runs.
waysession_end_program() {
  if [ -n "$pid" ]; then
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    pid=
  fi
}

waysession_has_name() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null | grep -q 'boolean true'
}

_waysession_bus_ready() {
  [ -S "$WAYSESSION_DIR/bus" ] && waysession_has_name org.freedesktop.DBus ||
    ! _waysession_alive "$WAYSESSION_BUS_PID"
}

_waysession_sway_ready() {
  { [ -n "$(_waysession_display)" ] && [ -n "$(_waysession_sway_socket)" ] &&
    SWAYSOCK=$(_waysession_sway_socket) swaymsg -t get_version >/dev/null 2>&1; } ||
    ! _waysession_alive "$WAYSESSION_SWAY_PID"
}

# The compositor names its socket itself: the first wayland-N in the private runtime folder.
_waysession_display() {
  local s
  for s in "$XDG_RUNTIME_DIR"/wayland-*; do
    [ -S "$s" ] && { basename "$s"; return 0; }
  done
}

_waysession_sway_socket() {
  local s
  for s in "$XDG_RUNTIME_DIR"/sway-ipc.*.sock; do
    [ -S "$s" ] && { echo "$s"; return 0; }
  done
}

_waysession_bar_ready() {
  { waysession_has_name org.kde.StatusNotifierWatcher && _waysession_bar_mapped; } ||
    ! _waysession_alive "$WAYSESSION_BAR_PID"
}

# The bar's exclusive zone takes its height off the workspace: it no longer starts at the top.
_waysession_bar_mapped() {
  swaymsg -t get_workspaces 2>/dev/null | /usr/bin/python3 -c '
import json, sys
sys.exit(0 if any(w["rect"]["y"] > 0 for w in json.load(sys.stdin)) else 1)'
}

waysession_start_bar() {
  NO_AT_BRIDGE=1 GDK_BACKEND=wayland waybar --config "$WAYSESSION_DIR/waybar.json" \
    --style "$WAYSESSION_DIR/waybar.css" >>"$WAYSESSION_DIR/waybar.log" 2>&1 </dev/null &
  WAYSESSION_BAR_PID=$!
  if ! waysession_wait "$WAYSESSION_TIMEOUT" _waysession_bar_ready || ! _waysession_alive "$WAYSESSION_BAR_PID"; then
    echo "waysession: waybar did not take the tray" >&2
    cat "$WAYSESSION_DIR/waybar.log" >&2
    return 1
  fi
}

waysession_stop_bar() {
  [ -n "$WAYSESSION_BAR_PID" ] || return 0
  _waysession_end "$WAYSESSION_BAR_PID"
  WAYSESSION_BAR_PID=
  waysession_wait "$WAYSESSION_TIMEOUT" eval '! waysession_has_name org.kde.StatusNotifierWatcher'
}

# The bus: a configuration of its own, so nothing is started on demand behind the tests' backs.
_waysession_bus_config() {
  cat <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=$WAYSESSION_DIR/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
}

_waysession_sway_config() {
  cat <<EOF
xwayland disable
output HEADLESS-1 resolution 1280x800 position 0 0 bg #3a6ea5 solid_color
default_border normal 2
font pango:DejaVu Sans 9
EOF
}

_waysession_bar_config() {
  cat <<'EOF'
{
  "layer": "top",
  "position": "top",
  "height": 28,
  "modules-left": [],
  "modules-center": [],
  "modules-right": ["tray"],
  "tray": { "icon-size": 22, "spacing": 6 }
}
EOF
}

_waysession_bar_style() {
  cat <<'EOF'
* { font-family: "DejaVu Sans"; font-size: 12px; }
window#waybar { background: #cccccc; color: #000000; }
#tray { padding: 0 6px; }
EOF
}

waysession_start() {
  waysession_available || return 1
  [ -n "${XDG_RUNTIME_DIR:-}" ] || { echo "waysession: call waysession_private_env first" >&2; return 1; }
  WAYSESSION_DIR=$(mktemp -d "${TMPDIR:-/tmp}/waysession.XXXXXX")
  _waysession_bus_config >"$WAYSESSION_DIR/bus.conf"
  _waysession_sway_config >"$WAYSESSION_DIR/sway.conf"
  _waysession_bar_config >"$WAYSESSION_DIR/waybar.json"
  _waysession_bar_style >"$WAYSESSION_DIR/waybar.css"

  dbus-daemon --config-file="$WAYSESSION_DIR/bus.conf" --nofork --nopidfile \
    >"$WAYSESSION_DIR/bus.log" 2>&1 </dev/null &
  WAYSESSION_BUS_PID=$!
  export DBUS_SESSION_BUS_ADDRESS=unix:path=$WAYSESSION_DIR/bus
  if ! waysession_wait "$WAYSESSION_TIMEOUT" _waysession_bus_ready || ! _waysession_alive "$WAYSESSION_BUS_PID"; then
    echo "waysession: the session bus did not start" >&2
    cat "$WAYSESSION_DIR/bus.log" >&2
    waysession_stop
    return 1
  fi

  WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 WLR_HEADLESS_OUTPUTS=1 \
    sway --config "$WAYSESSION_DIR/sway.conf" >"$WAYSESSION_DIR/sway.log" 2>&1 </dev/null &
  WAYSESSION_SWAY_PID=$!
  if ! waysession_wait "$WAYSESSION_TIMEOUT" _waysession_sway_ready || ! _waysession_alive "$WAYSESSION_SWAY_PID"; then
    echo "waysession: sway did not start" >&2
    cat "$WAYSESSION_DIR/sway.log" >&2
    waysession_stop
    return 1
  fi
  SWAYSOCK=$(_waysession_sway_socket)
  export SWAYSOCK
  WAYLAND_DISPLAY=$(_waysession_display)
  export WAYLAND_DISPLAY

  if ! waysession_start_bar; then
    waysession_stop
    return 1
  fi

  # A keyboard for the whole session: a client binds its keyboard when the seat gets one, so a
  # keyboard made for one key press alone would press it before anyone listens.
  wtype -s 2000000000 >"$WAYSESSION_DIR/keyboard.log" 2>&1 </dev/null &
  WAYSESSION_KEYBOARD_PID=$!
  if ! waysession_wait "$WAYSESSION_TIMEOUT" _waysession_has_keyboard || ! _waysession_alive "$WAYSESSION_KEYBOARD_PID"; then
    echo "waysession: no virtual keyboard" >&2
    cat "$WAYSESSION_DIR/keyboard.log" >&2
    waysession_stop
    return 1
  fi
  export QT_QPA_PLATFORM=wayland
}

_waysession_has_keyboard() {
  swaymsg -t get_seats 2>/dev/null | /usr/bin/python3 -c '
import json, sys
sys.exit(0 if any(s["capabilities"] & 2 for s in json.load(sys.stdin)) else 1)' ||
    ! _waysession_alive "$WAYSESSION_KEYBOARD_PID"
}

waysession_keys() {
  local args=() key
  for key in "$@"; do args+=(-k "$key"); done
  wtype "${args[@]}"
}

# Mapped windows, one a line: "APP_ID<TAB>KIND<TAB>WxH@X,Y<TAB>TITLE"; KIND is tiled, floating
# or fullscreen, WxH the window's own size (inside the compositor's frame), X,Y the middle of
# its frame on the output.
waysession_views() {
  swaymsg -t get_tree 2>/dev/null | /usr/bin/python3 -c '
import json, sys
def walk(node, floating):
    if node.get("pid") and node.get("visible"):
        r, w = node["rect"], node["window_rect"]
        kind = "fullscreen" if node.get("fullscreen_mode") else "floating" if floating else "tiled"
        print("%s\t%s\t%dx%d@%d,%d\t%s" % (node.get("app_id") or "", kind, w["width"], w["height"],
              r["x"] + r["width"] // 2, r["y"] + r["height"] // 2, node.get("name") or ""))
    for child in node.get("nodes", []):
        walk(child, floating)
    for child in node.get("floating_nodes", []):
        walk(child, True)
walk(json.load(sys.stdin), False)'
}

waysession_has_view() {
  waysession_views | cut -f4- | grep -qxF -- "$1"
}

waysession_focused() {
  swaymsg -t get_tree 2>/dev/null | /usr/bin/python3 -c '
import json, sys
want = sys.argv[1]
def walk(node):
    if node.get("pid") and node.get("focused") and node.get("name") == want:
        sys.exit(0)
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))
sys.exit(1)' "$1"
}

# x,y WxH of the window titled $1, as grim takes it.
_waysession_view_geometry() {
  swaymsg -t get_tree 2>/dev/null | /usr/bin/python3 -c '
import json, sys
want = sys.argv[1]
def walk(node):
    if node.get("pid") and node.get("visible") and node.get("name") == want:
        r, d = node["rect"], node.get("deco_rect", {"height": 0})
        print("%d,%d %dx%d" % (r["x"], r["y"] - d["height"], r["width"], r["height"] + d["height"]))
        sys.exit(0)
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))' "$1"
}

waysession_screenshot() {
  if [ $# -gt 1 ]; then
    local geometry
    geometry=$(_waysession_view_geometry "$2")
    [ -n "$geometry" ] || return 1
    grim -g "$geometry" "$1"
  else
    grim "$1"
  fi
}

# Ends one process we started: TERM, then KILL if it lingers.
_waysession_end() {
  local pid=$1
  _waysession_alive "$pid" || { wait "$pid" 2>/dev/null || true; return 0; }
  kill -TERM "$pid" 2>/dev/null || true
  if ! waysession_wait 10 eval "! kill -0 $pid 2>/dev/null"; then
    kill -KILL "$pid" 2>/dev/null || true
  fi
  wait "$pid" 2>/dev/null || true
}

waysession_stop() {
  [ -z "$WAYSESSION_KEYBOARD_PID" ] || _waysession_end "$WAYSESSION_KEYBOARD_PID"
  [ -z "$WAYSESSION_BAR_PID" ] || _waysession_end "$WAYSESSION_BAR_PID"
  [ -z "$WAYSESSION_SWAY_PID" ] || _waysession_end "$WAYSESSION_SWAY_PID"
  [ -z "$WAYSESSION_BUS_PID" ] || _waysession_end "$WAYSESSION_BUS_PID"
  WAYSESSION_KEYBOARD_PID= WAYSESSION_BAR_PID= WAYSESSION_SWAY_PID= WAYSESSION_BUS_PID=
  unset WAYLAND_DISPLAY SWAYSOCK
  if [ -n "$WAYSESSION_DIR" ]; then
    rm -rf "$WAYSESSION_DIR"
    WAYSESSION_DIR=
  fi
  if [ -n "$WAYSESSION_ENV_DIR" ]; then
    rm -rf "$WAYSESSION_ENV_DIR"
    WAYSESSION_ENV_DIR=
  fi
  return 0
}
