#!/usr/bin/env bash
# Draws the converter's main states into docs/screenshots/ with the real movie
# and host on Qt's offscreen platform (the same pictures on every machine).
# Usage: scripts/screenshots.sh [BUILD_DIR]
set -euo pipefail
build_dir=${1:-build}
tool="$build_dir/kestra/app/kestra-screenshots"
[ -x "$tool" ] || { echo "screenshots: build $tool first (make build)" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/runtime" && chmod 700 "$scratch/runtime"
export XDG_RUNTIME_DIR="$scratch/runtime"
export QT_QPA_PLATFORM=offscreen
export QML_DISABLE_DISK_CACHE=1
"$tool" "$build_dir/kestra/app" "$(dirname "$0")/../docs/screenshots"
