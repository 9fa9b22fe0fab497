#!/usr/bin/env bash
# `make run`: starts the converter from a build folder. Falls back to what the
# build holds when the desktop program is missing or there is no display.
set -euo pipefail
build_dir=${1:-build}

desktop="$build_dir/kestra/app/kestra"
cli="$build_dir/cli/kestra-cli"

if [ -x "$desktop" ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
  exec "$desktop" "$@"
fi

if [ -x "$cli" ]; then
  echo "run: no desktop program or no display; converting with the terminal front end instead." >&2
  exec bash "$(dirname "$0")/run-cli-samples.sh" "$build_dir" "${@:2}"
fi

echo "run: built the libraries in $build_dir; the converter programs are not part of this build yet." >&2
echo "run: 'make test' runs everything that exists." >&2
