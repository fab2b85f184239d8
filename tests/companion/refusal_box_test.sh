#!/usr/bin/env bash
# The real sq5dll, refused by python-dbusmock's logind and a mocked systemd on a private system
# bus, in a private X session: the box titled "Snapquit" shows, and once it is answered a fresh
# snapquit from the same folder docks its icon again. The driver is refusal_box.py.
# Arguments: the build folder.
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
e2e=$(cd "$here/../e2e" && pwd)
# shellcheck source=tests/e2e/xsession.sh
source "$e2e/xsession.sh"
# shellcheck source=tests/e2e/snapquit_tray.sh
source "$e2e/snapquit_tray.sh"
xsession_available || exit 77
artifacts=${SNAPQUIT_ARTIFACTS:-$build/artifacts}
mkdir -p "$artifacts"

trap snapquit_cleanup EXIT
xsession_private_env
xsession_start
# The program's own private folder: the real companion, help viewer and help file beside it, so
# the snapquit started again can only be this one.
folder=$XSESSION_ENV_DIR/program
mkdir "$folder"
for file in snapquit sq5dll sqhelp sqhd.hlp; do
  cp "$build/$file" "$folder/$file"
done
/usr/bin/python3 "$here/refusal_box.py" "$folder" "$artifacts" "$e2e"
