#!/usr/bin/env bash
# Runs one program of the Windows build under Wine: the emulator through
# which CTest starts the Windows tests (the windows preset names it). It runs
# only in the Wine prefix that scripts/windows-test.sh prepares, never in
# ~/.wine, on the screen that script provides. Windows programs end their
# text lines with CR LF; the CRs go, so that CTest reads the test lists as on Linux.
set -euo pipefail
if [ -z "${WINEPREFIX:-}" ]; then
  echo "wine-run: WINEPREFIX is not set; run the Windows tests with scripts/windows-test.sh" >&2
  exit 2
fi
export WINEDEBUG=${WINEDEBUG:--all}
unset WAYLAND_DISPLAY
wine "$@" | tr -d '\r'
