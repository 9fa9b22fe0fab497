#!/usr/bin/env bash
# Start-up to first frame of the desktop converter: starts `kestra` several
# times with KESTRA_QUIT_AFTER_FIRST_FRAME=1 (it ends as soon as the window
# has drawn its first frame) and reports the wall time of each run and the
# median. Target: under half a second. Uses Qt's offscreen platform when no
# display is set; the settings go to a scratch hive.
# Usage: bench/startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build_dir=${1:-build}
runs=${2:-7}
kestra="$build_dir/kestra/app/kestra"
[ -x "$kestra" ] || { echo "startup: build $kestra first (make build)" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/runtime" && chmod 700 "$scratch/runtime"
export XDG_RUNTIME_DIR="$scratch/runtime"
export TONVALE_REGISTRY="$scratch/registry.reg"
export KESTRA_QUIT_AFTER_FIRST_FRAME=1
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  export QT_QPA_PLATFORM=offscreen
fi

times=()
for ((i = 1; i <= runs; i++)); do
  start=$(date +%s.%N)
  "$kestra" >/dev/null 2>&1
  end=$(date +%s.%N)
  t=$(awk -v s="$start" -v e="$end" 'BEGIN { print e - s }')
  times+=("$t")
  printf 'run %d: %.3f s\n' "$i" "$t"
done
median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
printf 'median start-up to first frame: %.3f s (target < 0.5 s, platform %s)\n' \
  "$median" "${QT_QPA_PLATFORM:-native}"
