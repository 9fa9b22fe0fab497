#!/usr/bin/env bash
# Runs the tests of the Windows build (the windows preset, cross-built) under
# Wine, in a Wine prefix of their own in a temporary folder that goes when
# they end: the registry they use is that prefix's, nothing else is touched.
# The installer's message box and how-to window are real Win32 windows, so
# the run gets a screen of its own: a headless X server (Xvfb) that goes
# with the prefix.
#   scripts/windows-test.sh [BUILD_DIR]     (default build-windows)
set -euo pipefail
build_dir=${1:-build-windows}

scratch=$(mktemp -d)
export WINEPREFIX=$scratch/prefix
export WINEARCH=win64
export WINEDEBUG=-all
# A bare prefix: no .NET or HTML engine installers, no menu entries in the
# home folder.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export HOME=$scratch/home XDG_DATA_HOME=$scratch/home/.local/share
export XDG_CONFIG_HOME=$scratch/home/.config XDG_CACHE_HOME=$scratch/home/.cache
mkdir -p "$HOME"
unset WAYLAND_DISPLAY

xvfb_pid=
finish() {
  # Only this prefix's server: other Wine users on the machine keep theirs.
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$scratch"
}
trap finish EXIT

# The X server picks a free display number and writes it to the pipe.
mkfifo "$scratch/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
xvfb_pid=$!
read -r display <"$scratch/display"
export DISPLAY=":$display"

wineboot -i >/dev/null 2>&1
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)" --timeout 300
