#!/usr/bin/env bash
# Speed and SNR of every encoder-quality step (0 best ... 9 fastest) on the
# bench material, through the converter's own audio library.
#   bench/encoder-quality.sh [BUILD_DIR] [SOURCE.wav] [KBPS] [RUNS]
# Without a source it takes BUILD_DIR/bench/music-1min.wav (made by
# bench/run.sh), else one minute of the speed bench's own material.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
source=${2:-}
kbps=${3:-128}
runs=${4:-3}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
libraries=("$build/audiofile/libtonvale_audiofile.a" "$build/common/libtonvale_common.a"
  $(pkg-config --libs sndfile libmpg123 soxr) -lmp3lame)
c++ -O2 -std=c++20 -Wall -Wextra -Wpedantic -Werror -I"$root" "$root/bench/encoder_quality.cpp" \
  "${libraries[@]}" -o "$scratch/encoder_quality"

if [ -z "$source" ]; then
  source=$build/bench/music-1min.wav
  if [ ! -f "$source" ]; then
    c++ -O2 -std=c++20 -I"$root" "$root/bench/audio_codec_speed.cpp" "${libraries[@]}" \
      -o "$scratch/audio_codec_speed"
    source=$scratch/material.wav
    "$scratch/audio_codec_speed" material "$source" 60
  fi
fi
echo "source: $source, CBR $kbps kbit/s, 44100 Hz, joint stereo"
"$scratch/encoder_quality" "$source" "$scratch" "$kbps" "$runs"
