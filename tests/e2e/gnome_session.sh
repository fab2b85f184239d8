# GNOME Shell 43 with the AppIndicator extension in the private X session of xsession.sh: a
# system bus of its own with python-dbusmock's logind (the shell ends at start without one), a
# session bus, the extension enabled before the shell starts, and the shell itself, on X11 or
# nested Wayland drawn into an Xvfb window. Source after xsession.sh, sni_session.sh and
# xsession_private_env.
#   gnome_available           the shell, the extension and the bus tools are installed
#   gnome_start_x11           Xvfb and gnome-shell --x11; waits for the extension's watcher and
#                             its XEmbed tray
#   gnome_start_wayland [xwayland]
#                             Xvfb and gnome-shell --nested --wayland --no-x11 in a window
#                             filling it; exports WAYLAND_DISPLAY; waits for the watcher. With
#                             "xwayland" the shell runs its Xwayland too (no --no-x11), and
#                             GNOME_XWAYLAND_DISPLAY and GNOME_XWAYLAND_AUTH say how to reach it
#   gnome_top_bar_icon        "X Y" on the screen of our icon in the top bar, empty if none
#   gnome_stop                ends what was started here (safe to call twice)

GNOME_SHELL_PID=
GNOME_SYSTEM_BUS_PID=
GNOME_LOGIND_PID=
GNOME_EXTENSION=ubuntu-appindicators@ubuntu.com
GNOME_XWAYLAND_DISPLAY=
GNOME_XWAYLAND_AUTH=

gnome_available() {
  local missing=() tool
  for tool in gnome-shell gsettings dbus-daemon dbus-send convert; do
    command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
  done
  [ -d "/usr/share/gnome-shell/extensions/$GNOME_EXTENSION" ] ||
    missing+=(gnome-shell-extension-appindicator)
  /usr/bin/python3 -c 'import dbusmock' 2>/dev/null || missing+=(python3-dbusmock)
  if [ ${#missing[@]} -gt 0 ]; then
    echo "gnome: missing ${missing[*]}" >&2
    return 1
  fi
}

_gnome_system_bus_ready() { [ -s "$SNI_DIR/system-address" ] || ! kill -0 "$GNOME_SYSTEM_BUS_PID" 2>/dev/null; }
_gnome_logind_ready() {
  dbus-send --system --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.login1 2>/dev/null |
    grep -q 'boolean true' || ! kill -0 "$GNOME_LOGIND_PID" 2>/dev/null
}

# A system bus of the test's own with logind on it and one graphical session of ours.
_gnome_start_system_bus() {
  cat >"$SNI_DIR/system.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:dir=$SNI_DIR</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
  dbus-daemon --nofork --nopidfile --config-file="$SNI_DIR/system.conf" --print-address=3 \
    3>"$SNI_DIR/system-address" >"$SNI_DIR/system-bus.log" 2>&1 </dev/null &
  GNOME_SYSTEM_BUS_PID=$!
  if ! xsession_wait 30 _gnome_system_bus_ready || ! kill -0 "$GNOME_SYSTEM_BUS_PID" 2>/dev/null; then
    echo "gnome: the system bus did not start" >&2
    return 1
  fi
  DBUS_SYSTEM_BUS_ADDRESS=$(head -n1 "$SNI_DIR/system-address")
  export DBUS_SYSTEM_BUS_ADDRESS
  /usr/bin/python3 -m dbusmock --system --template logind >"$SNI_DIR/logind.log" 2>&1 </dev/null &
  GNOME_LOGIND_PID=$!
  if ! xsession_wait 30 _gnome_logind_ready || ! kill -0 "$GNOME_LOGIND_PID" 2>/dev/null; then
    echo "gnome: no mock logind" >&2
    cat "$SNI_DIR/logind.log" >&2
    return 1
  fi
  dbus-send --system --print-reply --dest=org.freedesktop.login1 /org/freedesktop/login1 \
    org.freedesktop.DBus.Mock.AddSession string:c1 string:seat0 "uint32:$(id -u)" \
    "string:$(id -un)" boolean:true >/dev/null || return 1
  export XDG_SESSION_ID=c1 XDG_SEAT=seat0
}

# The extension on, before the shell reads its settings; no welcome tour, no screen lock.
_gnome_settings() {
  gsettings set org.gnome.shell disable-user-extensions false &&
    gsettings set org.gnome.shell enabled-extensions "['$GNOME_EXTENSION']" &&
    gsettings set org.gnome.shell welcome-dialog-last-shown-version '999' &&
    gsettings set org.gnome.desktop.session idle-delay 0 &&
    gsettings set org.gnome.desktop.screensaver lock-enabled false
}

_gnome_watcher_up() { _sni_has_owner org.kde.StatusNotifierWatcher || ! kill -0 "$GNOME_SHELL_PID" 2>/dev/null; }
_gnome_x11_up() {
  { _sni_has_owner org.kde.StatusNotifierWatcher && [ "$(xsession_tray_owner)" != 0x0 ]; } ||
    ! kill -0 "$GNOME_SHELL_PID" 2>/dev/null
}

_gnome_prepare() {
  xsession_start_display || return 1
  sni_start_bus || return 1
  _gnome_start_system_bus || return 1
  _gnome_settings || { echo "gnome: gsettings failed" >&2; return 1; }
  export XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_DESKTOP=gnome GNOME_SHELL_SESSION_MODE=user
  export LIBGL_ALWAYS_SOFTWARE=1 NO_AT_BRIDGE=1
}

# $1: what must hold once the shell runs; the rest: the shell's arguments.
_gnome_run() {
  local ready=$1
  shift
  # GNOME Shell 43 may crash as it ends on SIGTERM: no core file for that.
  (ulimit -c 0 && exec gnome-shell "$@") >>"$SNI_DIR/gnome-shell.log" 2>&1 </dev/null &
  GNOME_SHELL_PID=$!
  if ! xsession_wait 120 "$ready" || ! kill -0 "$GNOME_SHELL_PID" 2>/dev/null; then
    echo "gnome: gnome-shell did not start with the extension" >&2
    tail -n 40 "$SNI_DIR/gnome-shell.log" >&2
    return 1
  fi
  # Drawn at last: the shell paints its first frames black.
  xsession_wait 60 _gnome_bar_drawn || { echo "gnome: the top bar was never drawn" >&2; return 1; }
}

# The right part of the top bar, beside the system menu, where the extension puts icons.
_gnome_bar_shot() { import -window root -crop 480x30+800+0 +repage "$1" 2>/dev/null; }
_gnome_bar_drawn() {
  _gnome_bar_shot "$SNI_DIR/bar-drawn.png" &&
    [ "$(convert "$SNI_DIR/bar-drawn.png" -format '%[fx:maxima>0.5]' info: 2>/dev/null)" = 1 ]
}

gnome_start_x11() {
  _gnome_prepare || return 1
  export XDG_SESSION_TYPE=x11
  _gnome_run _gnome_x11_up --x11 || return 1
}

# Mutter says which display its Xwayland serves clients on, and keeps the cookie for it in a
# file of its own under XDG_RUNTIME_DIR (private to the test).
_gnome_xwayland_up() {
  GNOME_XWAYLAND_DISPLAY=$(sed -n 's/.*Using public X11 display \(:[0-9]*\).*/\1/p' \
    "$SNI_DIR/gnome-shell.log" | tail -n1)
  GNOME_XWAYLAND_AUTH=$(find "$XDG_RUNTIME_DIR" -maxdepth 1 -name '.mutter-Xwaylandauth.*' | head -n1)
  { [ -n "$GNOME_XWAYLAND_DISPLAY" ] && [ -n "$GNOME_XWAYLAND_AUTH" ] &&
    DISPLAY=$GNOME_XWAYLAND_DISPLAY XAUTHORITY=$GNOME_XWAYLAND_AUTH xprop -root >/dev/null 2>&1; } ||
    ! kill -0 "$GNOME_SHELL_PID" 2>/dev/null
}

gnome_start_wayland() {
  local with_x11=${1:-}
  _gnome_prepare || return 1
  export XDG_SESSION_TYPE=wayland
  local name x11=(--no-x11)
  name=wayland-gnome-$$
  [ "$with_x11" != xwayland ] || x11=()
  # The nested shell draws its output into an X window of this size.
  export MUTTER_DEBUG_DUMMY_MODE_SPECS=1280x800
  _gnome_run _gnome_watcher_up --nested --wayland "${x11[@]}" --wayland-display="$name" || return 1
  export WAYLAND_DISPLAY=$name
  xsession_wait 30 eval '[ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ]' || return 1
  [ "$with_x11" = xwayland ] || return 0
  if ! xsession_wait 60 _gnome_xwayland_up || ! kill -0 "$GNOME_SHELL_PID" 2>/dev/null; then
    echo "gnome: the shell's Xwayland did not start" >&2
    grep -i xwayland "$SNI_DIR/gnome-shell.log" | tail -n 10 >&2
    return 1
  fi
}

gnome_top_bar_icon() {
  _gnome_bar_shot "$SNI_DIR/bar-now.png" || return 0
  sni_red_spot "$SNI_DIR/bar-now.png" 800 0
}

gnome_stop() {
  [ -z "$GNOME_SHELL_PID" ] || _xsession_end "$GNOME_SHELL_PID"
  [ -z "$GNOME_LOGIND_PID" ] || _xsession_end "$GNOME_LOGIND_PID"
  [ -z "$GNOME_SYSTEM_BUS_PID" ] || _xsession_end "$GNOME_SYSTEM_BUS_PID"
  GNOME_SHELL_PID= GNOME_LOGIND_PID= GNOME_SYSTEM_BUS_PID=
}
