# KDE Plasma 5.27 as a normal session runs it, in the private X session of xsession.sh: KWin,
# the activity manager, xembedsniproxy (which owns the XEmbed tray selection and turns docked
# icons into StatusNotifierItems), plasmashell with its panel and system tray, and kded5's
# StatusNotifierWatcher (started on the bus by plasmashell's first call). Source after
# xsession.sh, sni_session.sh and xsession_private_env.
#   plasma_available          the shell, KWin, kded5, the proxy and the bus tools are installed
#   plasma_start              the whole session; waits for the watcher, the proxy's selection
#                             and the panel
#   plasma_start_proxy, plasma_stop_proxy
#                             xembedsniproxy again; ends it and waits until the selection is free
#   plasma_kded_pid           the process owning the watcher name, empty if none
#   plasma_panel_icon         "X Y" on the screen of our icon in the panel, empty if none
#   plasma_stop               ends what was started here (safe to call twice)

PLASMA_KWIN_PID=
PLASMA_KAMD_PID=
PLASMA_PROXY_PID=
PLASMA_SHELL_PID=
PLASMA_KAMD=

plasma_available() {
  local missing=() tool dir
  for tool in plasmashell kwin_x11 kded5 xembedsniproxy dbus-update-activation-environment \
    dbus-daemon dbus-send convert; do
    command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
  done
  for dir in /usr/lib/*/libexec; do
    [ -x "$dir/kactivitymanagerd" ] && PLASMA_KAMD=$dir/kactivitymanagerd
  done
  [ -n "$PLASMA_KAMD" ] || missing+=(kactivitymanagerd)
  [ -d /usr/share/plasma/shells/org.kde.plasma.desktop ] || missing+=(plasma-desktop)
  if [ ${#missing[@]} -gt 0 ]; then
    echo "plasma: missing ${missing[*]}" >&2
    return 1
  fi
}

_plasma_alive() { [ -n "$1" ] && kill -0 "$1" 2>/dev/null; }
_plasma_wm_up() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || ! _plasma_alive "$PLASMA_KWIN_PID"; }
_plasma_kamd_up() { _sni_has_owner org.kde.ActivityManager || ! _plasma_alive "$PLASMA_KAMD_PID"; }
_plasma_proxy_up() { [ "$(xsession_tray_owner)" != 0x0 ] || ! _plasma_alive "$PLASMA_PROXY_PID"; }
_plasma_proxy_gone() { [ "$(xsession_tray_owner)" = 0x0 ]; }
_plasma_shell_up() {
  { _sni_has_owner org.kde.StatusNotifierWatcher && _sni_has_owner org.kde.plasmashell &&
    [ -n "$(xdotool search --onlyvisible --class plasmashell 2>/dev/null)" ]; } ||
    ! _plasma_alive "$PLASMA_SHELL_PID"
}

# Ends with a message when $2 did not come true for process $1 named $3.
_plasma_started() {
  if ! xsession_wait 120 "$2" || ! _plasma_alive "$1"; then
    echo "plasma: $3 did not start" >&2
    tail -n 30 "$SNI_DIR/$3.log" >&2
    return 1
  fi
}

plasma_start_proxy() {
  xembedsniproxy >>"$SNI_DIR/xembedsniproxy.log" 2>&1 </dev/null &
  PLASMA_PROXY_PID=$!
  _plasma_started "$PLASMA_PROXY_PID" _plasma_proxy_up xembedsniproxy
}

plasma_stop_proxy() {
  [ -n "$PLASMA_PROXY_PID" ] || return 0
  _xsession_end "$PLASMA_PROXY_PID"
  PLASMA_PROXY_PID=
  xsession_wait 30 _plasma_proxy_gone
}

plasma_start() {
  [ -n "$PLASMA_KAMD" ] || plasma_available || return 1
  xsession_start_display || return 1
  sni_start_bus || return 1
  export XDG_CURRENT_DESKTOP=KDE XDG_SESSION_DESKTOP=KDE DESKTOP_SESSION=plasma
  export KDE_FULL_SESSION=true KDE_SESSION_VERSION=5 XDG_SESSION_TYPE=x11
  export LIBGL_ALWAYS_SOFTWARE=1 QT_QPA_PLATFORM=xcb
  # Services the bus starts get the session's variables, else KDE's abort at start.
  dbus-update-activation-environment --all >/dev/null 2>&1 || return 1
  kwin_x11 >>"$SNI_DIR/kwin_x11.log" 2>&1 </dev/null &
  PLASMA_KWIN_PID=$!
  _plasma_started "$PLASMA_KWIN_PID" _plasma_wm_up kwin_x11 || return 1
  "$PLASMA_KAMD" >>"$SNI_DIR/kactivitymanagerd.log" 2>&1 </dev/null &
  PLASMA_KAMD_PID=$!
  _plasma_started "$PLASMA_KAMD_PID" _plasma_kamd_up kactivitymanagerd || return 1
  plasma_start_proxy || return 1
  plasmashell --no-respawn >>"$SNI_DIR/plasmashell.log" 2>&1 </dev/null &
  PLASMA_SHELL_PID=$!
  _plasma_started "$PLASMA_SHELL_PID" _plasma_shell_up plasmashell || return 1
  xsession_wait 60 _plasma_panel_drawn || { echo "plasma: the panel was never drawn" >&2; return 1; }
}

_plasma_panel_drawn() {
  _plasma_panel_shot "$SNI_DIR/panel-drawn.png" &&
    [ "$(convert "$SNI_DIR/panel-drawn.png" -format '%[fx:maxima>0.5]' info: 2>/dev/null)" = 1 ]
}

plasma_kded_pid() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.GetConnectionUnixProcessID string:org.kde.StatusNotifierWatcher 2>/dev/null |
    awk '/uint32/ { print $2 }'
}

# The bottom panel's right half, where the system tray sits.
_plasma_panel_shot() { import -window root -crop 640x40+640+760 +repage "$1" 2>/dev/null; }

plasma_panel_icon() {
  _plasma_panel_shot "$SNI_DIR/panel-now.png" || return 0
  sni_red_spot "$SNI_DIR/panel-now.png" 640 760
}

plasma_stop() {
  local pid
  for pid in "$PLASMA_SHELL_PID" "$PLASMA_PROXY_PID" "$PLASMA_KAMD_PID" "$PLASMA_KWIN_PID"; do
    [ -z "$pid" ] || _xsession_end "$pid"
  done
  PLASMA_SHELL_PID= PLASMA_PROXY_PID= PLASMA_KAMD_PID= PLASMA_KWIN_PID=
}
