#!/usr/bin/env bash
# `make run`: starts the converter from a build folder with two sample files
# listed (made on the first run into BUILD/samples). Falls back to the
# terminal front end when there is no display.
set -euo pipefail
build_dir=${1:-build}
shift || true
files_named=$#

desktop="$build_dir/kestra/app/kestra"
cli="$build_dir/cli/kestra-cli"
samples="$build_dir/samples"
make_samples="$build_dir/kestra/app/kestra-make-samples"

if [ $# -eq 0 ] && [ -x "$make_samples" ]; then
  if [ ! -f "$samples/sample chord.wav" ] || [ ! -f "$samples/sample chord.mp3" ]; then
    mkdir -p "$samples"
    "$make_samples" "$samples"
  fi
  set -- "$samples/sample chord.wav" "$samples/sample chord.mp3"
fi

if [ -x "$desktop" ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
  exec "$desktop" "$@"
fi

if [ ! -x "$desktop" ]; then
  echo "run: the desktop program is not part of this build." >&2
else
  echo "run: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); the desktop program needs one." >&2
fi
if [ -x "$cli" ]; then
  echo "run: converting with the terminal front end instead." >&2
  if [ "$files_named" -eq 0 ]; then
    exec bash "$(dirname "$0")/run-cli-samples.sh" "$build_dir"
  fi
  exec "$cli" "$@"
fi

echo "run: built the libraries in $build_dir; no front end can run here." >&2
echo "run: 'make test' runs everything that exists." >&2
