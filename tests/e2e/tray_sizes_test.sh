#!/usr/bin/env bash
# trayer at 16, 24, 32, 48 and 66 pixels: the icon is a square as high as the tray gives it
# (trayer leaves a pixel above and below: 14 to 64 px), and the picture fills it.
# Argument: the build folder; the screenshots go to $SNAPQUIT_ARTIFACTS (or build/artifacts).
set -euo pipefail
build=$1
artifacts=${SNAPQUIT_ARTIFACTS:-$build/artifacts}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/xsession.sh
source "$here/xsession.sh"
# shellcheck source=tests/e2e/snapquit_tray.sh
source "$here/snapquit_tray.sh"
xsession_available || exit 77
mkdir -p "$artifacts"

# The docked icon's window when it is side x side, else nothing.
icon_of_side() {
  local side=$1 id size name
  while read -r id size name; do
    [ "$name" = Snapquit ] && [ "$size" = "${side}x${side}" ] && echo "$id"
  done < <(xsession_tray_icons)
  return 0
}

XSESSION_TRAY_HEIGHT=16
snapquit_start
for height in 16 24 32 48 66; do
  side=$((height - 2))
  if [ "$height" -ne 16 ]; then
    XSESSION_TRAY_HEIGHT=$height
    # A trayer starved while it starts may lay out an icon that docks at once before its panel
    # has its height, and never again: the icon then has nothing to follow. Such a tray is
    # started again, at most three times.
    for attempt in 1 2 3; do
      xsession_stop_tray || snapquit_fail "$height: the old tray did not go"
      xsession_start_tray || snapquit_fail "$height: no tray"
      xsession_wait 30 eval '[ -n "$(icon_of_side $side)" ]' && break
      echo "tray $height, start $attempt: icons docked: $(xsession_tray_icons | tr '\n' ' ')"
    done
  fi
  xsession_wait 30 eval '[ -n "$(icon_of_side $side)" ]' ||
    snapquit_fail "tray $height px high: no ${side} x ${side} icon"
  icon=$(icon_of_side "$side")
  shot=$artifacts/e2e_tray_size_$height.png
  # Drawn after the resize: poll until the picture fills the square.
  fills() {
    xsession_screenshot "$shot" "$icon" 2>/dev/null || return 1
    local extent
    extent=$(convert "$shot" -bordercolor '#cccccc' -border 1 -fuzz 8% -trim -format '%w %h' info:)
    [ "${extent% *}" -ge $((side * 8 / 10)) ] && [ "${extent#* }" -ge $((side * 8 / 10)) ]
  }
  xsession_wait 30 fills || snapquit_fail "tray $height px high: the picture does not fill the icon ($shot)"
  echo "tray $height: icon ${side} x ${side}, $shot"
done
snapquit_end
