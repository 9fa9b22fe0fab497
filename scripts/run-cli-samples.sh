#!/usr/bin/env bash
# `make run` without a display: shows the terminal front end at work. With
# files named it converts those; without, it makes a sample WAV in
# BUILD_DIR/samples, encodes it to MP3 and decodes that MP3 back to WAV.
# The MP3 options given here hold for this run only; the settings stored in
# the hive are not changed.
set -euo pipefail
build_dir=${1:-build}
shift || true
cli="$build_dir/cli/kestra-cli"

if [ $# -gt 0 ]; then
  exec "$cli" "$@"
fi

samples="$build_dir/samples"
mkdir -p "$samples"
rm -f "$samples/sample.wav" "$samples/sample.mp3" "$samples/sample-decoded.wav"
"$build_dir/cli/kestra-sample-tone" "$samples/sample.wav"
echo "run: encoding $samples/sample.wav to MP3" >&2
"$cli" --yes -b 128 -r 44100 --joint-stereo "$samples/sample.wav"
cp "$samples/sample.mp3" "$samples/sample-decoded.mp3"
echo "run: decoding $samples/sample-decoded.mp3 to WAV" >&2
"$cli" --yes "$samples/sample-decoded.mp3"
rm -f "$samples/sample-decoded.mp3"
ls -l "$samples" >&2
