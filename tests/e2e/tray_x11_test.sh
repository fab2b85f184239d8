#!/usr/bin/env bash
# Runs the tray test program (argument 1) inside a private X session with trayer.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/xsession.sh
source "$here/xsession.sh"
xsession_available || exit 77
trap xsession_stop EXIT
xsession_private_env
xsession_start
"$@"
