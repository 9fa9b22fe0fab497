#!/usr/bin/env bash
# Start-up to first frame of the desktop converter: starts the converter
# several times as `kestra-window-bench --first-frame` (kestra's own start,
# ended as soon as the window has drawn its first frame) and reports the wall
# time of each run and the median. Target: under half a second. Uses Qt's offscreen platform when no
# display is set; the settings go to a scratch hive.
# Usage: bench/startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build_dir=${1:-build}
runs=${2:-7}
kestra="$build_dir/bench/kestra-window-bench"
[ -x "$kestra" ] || { echo "startup: build $kestra first (make build)" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/runtime" && chmod 700 "$scratch/runtime"
export XDG_RUNTIME_DIR="$scratch/runtime"
export TONVALE_REGISTRY="$scratch/registry.reg"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  export QT_QPA_PLATFORM=offscreen
fi

# Wall time is what the user waits; CPU time (user + system) shows the cost
# when other work shares the machine and stretches the wall time.
TIMEFORMAT='%R %U %S'
walls=()
for ((i = 1; i <= runs; i++)); do
  read -r wall user system < <({ time "$kestra" --first-frame >/dev/null 2>&1; } 2>&1)
  walls+=("$wall")
  printf 'run %d: %s s wall, %s s CPU\n' "$i" "$wall" "$(awk -v u="$user" -v s="$system" 'BEGIN { print u + s }')"
done
median=$(printf '%s\n' "${walls[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
printf 'median start-up to first frame: %s s wall (target < 0.5 s, platform %s, load %s)\n' \
  "$median" "${QT_QPA_PLATFORM:-native}" "$(cut -d' ' -f1 /proc/loadavg)"
