#!/usr/bin/env bash
# scripts/run as a new user meets it, without a display: it prints a VNC port on localhost, a
# VNC client's picture of that desktop shows the icon in the tray, and SIGTERM ends everything it
# started, leaving no process, socket, lock file or folder behind, and nothing in HOME. With a
# display named it hands its arguments to the program. Arguments: the build folder (scripts/run
# builds in it, which finds it built) and the checkout.
set -euo pipefail
build=$1
top=$2
artifacts=${SNAPQUIT_ARTIFACTS:-$build/artifacts}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/xsession.sh
source "$here/xsession.sh"
xsession_available || exit 77
for tool in x11vnc vncsnapshot convert compare; do
  command -v "$tool" >/dev/null || { echo "SKIP: no $tool"; exit 77; }
done

tmp=$(mktemp -d "${TMPDIR:-/tmp}/run-script-test.XXXXXX")
mkdir -m 0700 "$tmp/home" "$tmp/tmp"
run=
cleanup() {
  if [ -n "$run" ] && kill -0 "$run" 2>/dev/null; then
    kill -TERM "$run" 2>/dev/null || true
    xsession_wait 30 eval "! kill -0 $run 2>/dev/null" || kill -KILL "$run" 2>/dev/null || true
  fi
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  echo "scripts/run said:" >&2
  cat "$tmp/out" >&2 || true
  exit 1
}

# Everything scripts/run started carries the private HOME in its environment.
ours() {
  local dir var
  for dir in /proc/[0-9]*; do
    {
      while IFS= read -r -d '' var; do
        [ "$var" = "HOME=$tmp/home" ] && { echo "${dir#/proc/}"; break; }
      done <"$dir/environ"
    } 2>/dev/null || true
  done
}

# A display named: the arguments reach the program, started on it at once.
version=$(env -u WAYLAND_DISPLAY DISPLAY=:9999 HOME="$tmp/home" BUILD_DIR="$build" \
  bash "$top/scripts/run" --version </dev/null 2>&1) || fail "scripts/run --version: $version"
[ "$(tail -n1 <<<"$version")" = "$("$build/snapquit" --version)" ] ||
  fail "scripts/run --version printed: $version"

env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SNAPQUIT_RUN_HOME HOME="$tmp/home" \
  XDG_CONFIG_HOME="$tmp/home/.config" TMPDIR="$tmp/tmp" SNAPQUIT_RUN_HOME="$tmp/settings" \
  BUILD_DIR="$build" bash "$top/scripts/run" >"$tmp/out" 2>&1 </dev/null &
run=$!
printed() { grep -q '^run: Ctrl+C' "$tmp/out" || ! kill -0 "$run" 2>/dev/null; }
xsession_wait 240 printed && kill -0 "$run" 2>/dev/null || fail "no VNC port printed"
port=$(sed -n 's/.*vncviewer localhost::\([0-9][0-9]*\) .*/\1/p' "$tmp/out")
display=$(sed -n 's/.*DISPLAY=\(:[0-9][0-9]*\) .*/\1/p' "$tmp/out")
[ -n "$port" ] && [ -n "$display" ] || fail "no port or display in the instructions"
# Quiet: one line per step, nothing of cmake's or the build's.
! grep -qv '^\(run\|setup\): ' "$tmp/out" || fail "lines that are not steps"
ss -Hltn "sport = :$port" | awk '{print $4}' | grep -qv '^\(127\.0\.0\.1\|\[::1\]\):' &&
  fail "port $port is served beyond localhost"

export DISPLAY=$display
icon=
docked() {
  local id size name
  read -r id size name < <(xsession_tray_icons) || return 1
  [ "$name" = Snapquit ] && [ "${size%x*}" -ge 22 ] && icon=$id
}
xsession_wait 60 docked || fail "no icon docked on $display"
geometry=$(xwininfo -id "$icon" | awk '
  /Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
  /Width:/ { w = $2 } /Height:/ { h = $2 } END { printf "%dx%d+%d+%d", w, h, x, y }')
left_of=$(awk -F'[x+]' '{ printf "%dx%d+%d+%d", $1, $2, $3 - 3 * $1, $4 + 40 }' <<<"$geometry")

# Share of the rectangle's pixels that are the icon's red.
red() {
  convert "$1" -crop "$2" +repage -fx 'r > 0.5 && r - g > 0.25 && r - b > 0.25 ? 1 : 0' \
    -format '%[fx:mean]' info:
}
# The icon is in the VNC picture where the X server has it: red there, none beside it, and the
# same pixels as the server's own (JPEG allows a little difference).
seen() {
  vncsnapshot -quiet -nojpeg "localhost::$port" "$tmp/vnc.jpg" >/dev/null 2>&1 || return 1
  import -window root "$tmp/x.png"
  awk -v a="$(red "$tmp/vnc.jpg" "$geometry")" -v b="$(red "$tmp/vnc.jpg" "$left_of")" \
    'BEGIN { exit !(a > 0.05 && b < 0.01) }' || return 1
  convert "$tmp/vnc.jpg" -crop "$geometry" +repage "$tmp/vnc-icon.png"
  convert "$tmp/x.png" -crop "$geometry" +repage "$tmp/x-icon.png"
  local error
  error=$(compare -metric RMSE "$tmp/vnc-icon.png" "$tmp/x-icon.png" null: 2>&1 |
    sed -n 's/.*(\(.*\))$/\1/p') || true
  [ -n "$error" ] && awk -v e="$error" 'BEGIN { exit !(e < 0.05) }'
}
xsession_wait 60 seen || fail "the VNC picture shows no icon at $geometry"
mkdir -p "$artifacts"
convert "$tmp/vnc.jpg" "$artifacts/e2e_run_script_vnc.png"
echo "picture through VNC: $artifacts/e2e_run_script_vnc.png"

started=$(ours)
# "PID NAME" of each
named=$(for p in $started; do echo "$p $(cat "/proc/$p/comm" 2>/dev/null || true)"; done)
for name in Xvfb openbox trayer x11vnc snapquit; do
  grep -q " $name\$" <<<"$named" || fail "no $name among what scripts/run started: $named"
done
xvfb=$(awk '$2 == "Xvfb" { print $1 }' <<<"$named")
number=${display#:}

kill -TERM "$run"
status=0
xsession_wait 60 eval "! kill -0 $run 2>/dev/null" || fail "still running 60 s after SIGTERM"
wait "$run" || status=$?
run=
[ "$status" -eq 0 ] || fail "ended with status $status after SIGTERM"
left=$(ours)
[ -z "$left" ] || fail "still running after the end: $(ps -o pid=,args= -p "${left//$'\n'/,}")"
# Another suite may have taken the display number since; then the lock names its server.
if [ -e "/tmp/.X$number-lock" ] && [ "$(tr -d ' \n' <"/tmp/.X$number-lock")" = "$xvfb" ]; then
  fail "/tmp/.X$number-lock left behind"
fi
[ -z "$(ls -A "$tmp/tmp")" ] || fail "left in TMPDIR: $(ls -A "$tmp/tmp")"
[ -z "$(ls -A "$tmp/home")" ] || fail "written into HOME: $(cd "$tmp/home" && find . | head)"
[ -s "$tmp/settings/Snapquit/Snapquit.conf" ] || fail "the first run stored no settings in SNAPQUIT_RUN_HOME"
echo "ok: scripts/run served $display on localhost::$port and left nothing behind"
