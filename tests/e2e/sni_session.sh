# StatusNotifierItem hosts in the private X session of xsession.sh: a session bus of the test's
# own, lxqt-panel with only its "statusnotifier" plugin, and checks on the watcher's items.
# Source after xsession.sh and xsession_private_env.
#   sni_available             the bus tools and both panels are installed
#   sni_start_bus             starts a private session bus and exports its address
#   sni_start_lxqt            starts lxqt-panel (again); waits until it owns the watcher name
#   sni_stop_lxqt             ends it; waits until the watcher name is free
#   sni_start_xfce            starts xfce4-panel with its systray plugin alone, which offers an
#                             XEmbed tray and a watcher at once; waits for both
#   sni_docked_icon NAME      id of a mapped 22 x 22 (or larger) window named NAME docked in some
#                             tray (not a top-level window), empty if none
#   sni_items                 the watcher's registered items, one a line
#   sni_lxqt_icon             "X Y" of the middle of the one icon on lxqt-panel, empty if none
#   sni_red_spot PNG X Y      "X Y" on the screen of the program's icon in PNG, a picture taken
#                             at X, Y; empty if none
#   sni_stop                  ends what was started here (safe to call twice)

SNI_BUS_PID=
SNI_PANEL_PID=
SNI_DIR=

sni_available() {
  local missing=() tool
  for tool in dbus-daemon dbus-send lxqt-panel xfce4-panel convert; do
    command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "sni: missing ${missing[*]}" >&2
    return 1
  fi
}

_sni_address_ready() { [ -s "$SNI_DIR/address" ] || ! kill -0 "$SNI_BUS_PID" 2>/dev/null; }

sni_start_bus() {
  SNI_DIR=$(mktemp -d "${TMPDIR:-/tmp}/sni.XXXXXX")
  dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$SNI_DIR/address" \
    >"$SNI_DIR/bus.log" 2>&1 </dev/null &
  SNI_BUS_PID=$!
  if ! xsession_wait 30 _sni_address_ready || ! kill -0 "$SNI_BUS_PID" 2>/dev/null; then
    echo "sni: dbus-daemon did not start" >&2
    cat "$SNI_DIR/bus.log" >&2
    return 1
  fi
  DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$SNI_DIR/address")
  export DBUS_SESSION_BUS_ADDRESS
}

_sni_has_owner() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null | grep -q 'boolean true'
}
_sni_watcher_up() { _sni_has_owner org.kde.StatusNotifierWatcher || ! kill -0 "$SNI_PANEL_PID" 2>/dev/null; }
_sni_watcher_gone() { ! _sni_has_owner org.kde.StatusNotifierWatcher; }

sni_start_lxqt() {
  mkdir -p "$XDG_CONFIG_HOME/lxqt"
  # One panel along the top, holding the status notifier plugin alone.
  cat >"$XDG_CONFIG_HOME/lxqt/panel.conf" <<'CONF'
[General]
__userfile__=true
panels=panel1

[panel1]
plugins=statusnotifier
position=Top
desktop=0
panelSize=32
iconSize=22
alignment=-1
width=100
width-percent=true

[statusnotifier]
alignment=Left
type=statusnotifier
CONF
  lxqt-panel >>"$SNI_DIR/lxqt-panel.log" 2>&1 </dev/null &
  SNI_PANEL_PID=$!
  if ! xsession_wait 30 _sni_watcher_up || ! kill -0 "$SNI_PANEL_PID" 2>/dev/null; then
    echo "sni: lxqt-panel did not take the watcher name" >&2
    cat "$SNI_DIR/lxqt-panel.log" >&2
    return 1
  fi
}

_sni_xfce_up() {
  { _sni_has_owner org.kde.StatusNotifierWatcher && [ "$(xsession_tray_owner)" != 0x0 ]; } ||
    ! kill -0 "$SNI_PANEL_PID" 2>/dev/null
}

sni_start_xfce() {
  local channel=$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml
  mkdir -p "$channel"
  # One panel along the top with the status tray plugin alone; xfconfd starts on the bus.
  cat >"$channel/xfce4-panel.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=6;x=0;y=0"/>
      <property name="length" type="uint" value="100"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="30"/>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="systray"/>
  </property>
</channel>
XML
  xfce4-panel >>"$SNI_DIR/xfce4-panel.log" 2>&1 </dev/null &
  SNI_PANEL_PID=$!
  if ! xsession_wait 30 _sni_xfce_up || ! kill -0 "$SNI_PANEL_PID" 2>/dev/null; then
    echo "sni: xfce4-panel did not offer both trays" >&2
    cat "$SNI_DIR/xfce4-panel.log" >&2
    return 1
  fi
}

sni_docked_icon() {
  local id info parent root
  root=$(xwininfo -root 2>/dev/null | awk '/Window id:/ { print $4 }')
  for id in $(xdotool search --name "^$1\$" 2>/dev/null); do
    info=$(xwininfo -id "$id" 2>/dev/null) || continue
    grep -q 'Map State: IsViewable' <<<"$info" || continue
    [ "$(awk '/Width:/ { print $2 }' <<<"$info")" -ge 22 ] || continue
    [ "$(awk '/Height:/ { print $2 }' <<<"$info")" -ge 22 ] || continue
    xprop -id "$id" _XEMBED_INFO 2>/dev/null | grep -q ' = ' || continue
    parent=$(xwininfo -children -id "$id" 2>/dev/null | awk '/Parent window id:/ { print $4 }')
    [ -n "$parent" ] && [ "$parent" != "$root" ] || continue
    echo "$id"
    return 0
  done
  return 0
}

sni_stop_lxqt() {
  [ -n "$SNI_PANEL_PID" ] || return 0
  _xsession_end "$SNI_PANEL_PID"
  SNI_PANEL_PID=
  xsession_wait 30 _sni_watcher_gone
}

sni_items() {
  dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
    org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher \
    string:RegisteredStatusNotifierItems 2>/dev/null | awk -F'"' '/string "/ { print $2 }'
}

sni_lxqt_window() {
  xdotool search --pid "$SNI_PANEL_PID" --onlyvisible --name '^LXQt Panel$' 2>/dev/null | head -n1
}

# The panel's picture trimmed of its background colour leaves the icon alone.
sni_lxqt_icon() {
  local window geometry info
  window=$(sni_lxqt_window)
  [ -n "$window" ] || return 0
  import -window "$window" "$SNI_DIR/panel.png" 2>/dev/null || return 0
  geometry=$(convert "$SNI_DIR/panel.png" -fuzz 8% -trim -format '%w %h %X %Y' info: 2>/dev/null) ||
    return 0
  read -r w h x y <<<"$geometry"
  # Nothing but background trims to a single pixel.
  [ "$w" -ge 8 ] && [ "$h" -ge 8 ] || return 0
  info=$(xwininfo -id "$window" 2>/dev/null) || return 0
  local left top
  left=$(awk '/Absolute upper-left X:/ { print $4 }' <<<"$info")
  top=$(awk '/Absolute upper-left Y:/ { print $4 }' <<<"$info")
  echo "$((left + ${x#+} + w / 2)) $((top + ${y#+} + h / 2))"
}

# The program's icon in a picture of a panel: the middle of its red mark (no panel draws red),
# as "X Y" on the screen given the picture's place there ($2, $3); empty if none.
sni_red_spot() {
  local geometry w h x y
  geometry=$(convert "$1" -fx 'r>0.55 && g<0.35 && b<0.35 ? 1 : 0' -trim \
    -format '%w %h %X %Y' info: 2>/dev/null) || return 0
  read -r w h x y <<<"$geometry"
  # Nothing red trims to a single pixel.
  [ "$w" -ge 3 ] && [ "$h" -ge 3 ] || return 0
  echo "$(($2 + ${x#+} + w / 2)) $(($3 + ${y#+} + h / 2))"
}

sni_stop() {
  [ -z "$SNI_PANEL_PID" ] || _xsession_end "$SNI_PANEL_PID"
  [ -z "$SNI_BUS_PID" ] || _xsession_end "$SNI_BUS_PID"
  SNI_PANEL_PID= SNI_BUS_PID=
  [ -z "$SNI_DIR" ] || rm -rf "$SNI_DIR"
  SNI_DIR=
}

# Double-clicks until the command $2 says sq5dll was started with exactly $1, for at most three
# double clicks a quarter of a minute apart: a display server starved by a concurrent suite may stamp the two
# clicks further apart than the double-click time, and the shell then sees two single clicks.
sni_double_click_until() {
  local i
  for i in 1 2 3; do
    # A menu the two single clicks opened goes first.
    [ "$i" -eq 1 ] || xdotool key Escape
    xdotool click --repeat 2 --delay 120 1
    xsession_wait 15 "$2" "$1" && return 0
  done
  return 1
}
