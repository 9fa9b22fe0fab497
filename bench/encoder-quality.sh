#!/usr/bin/env bash
# Speed and SNR of every encoder-quality step (0 best ... 9 fastest) on the
# bench material, through the converter's own audio library.
#   bench/encoder-quality.sh [BUILD_DIR] [SOURCE.wav] [KBPS] [RUNS]
# Without a source it takes BUILD_DIR/bench/music-1min.wav (made by
# bench/run.sh), else one minute of the speed bench's own material.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
# bench_program
source "$root/bench/common.sh"
source=${2:-}
kbps=${3:-128}
runs=${4:-3}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
quality=$(bench_program "$build" kestra-bench-encoder-quality)

if [ -z "$source" ]; then
  source=$build/bench/music-1min.wav
  if [ ! -f "$source" ]; then
    source=$scratch/material.wav
    "$(bench_program "$build" kestra-bench-codec-speed)" material "$source" 60
  fi
fi
echo "source: $source, CBR $kbps kbit/s, 44100 Hz, joint stereo"
"$quality" "$source" "$scratch" "$kbps" "$runs"
