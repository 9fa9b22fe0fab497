#!/usr/bin/env bash
# Batches of several files: kestra-cli with every worker against
# `--threads 1` (one file at a time, one encoder) and against the codec tools
# run once per file, in paired runs; the peak memory of each; for decoding,
# the time the disk needs to write the same outputs durably; and the window's
# batch against kestra-cli on an album. Makes its own material first (kept).
#
#   bench/batch.sh [BUILD_DIR]      (default: build)
#   RUNS=3 BENCH_DIR=... ONLY=album bench/batch.sh
#
# The window's row needs an X display with a window manager; the tools come
# from scripts/install-bench-tools.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${1:-build}
cli="$PWD/$build_dir/cli/kestra-cli"
kestra="$PWD/$build_dir/bench/kestra-window-bench"
runs=${RUNS:-3}
material=${BENCH_DIR:-$PWD/$build_dir/bench}/batch
out="$material/out"

for tool in lame mpg123 ffmpeg sox python3 /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "bench: $tool is missing; run scripts/install-bench-tools.sh" >&2; exit 1; }
done
[ -x "$cli" ] || { echo "bench: build $cli first (make build)" >&2; exit 1; }
mkdir -p "$material/short" "$material/mp3s" "$material/album" "$out/kept"
export TONVALE_REGISTRY="$material/registry.reg"

# music, timed, print_row, compare, peak_kib.
source bench/common.sh

make_material() {
  local long="$material/music-10min.wav"
  [ -f "$long" ] || music 600 44100 2 16 "$long"
  # 200 WAVs of 1 s, each from another second of the long file.
  for i in $(seq -w 1 200); do
    [ -f "$material/short/s$i.wav" ] || sox "$long" "$material/short/s$i.wav" trim $((10#$i)) 1
  done
  # 20 MP3s of 3 minutes: four cuts, each copied five times (decoding costs
  # the same whatever the music; encoding twenty would take minutes).
  for i in $(seq -w 1 20); do
    local cut=$(( (10#$i - 1) % 4 + 1 ))
    if [ ! -f "$material/mp3s/m$i.mp3" ]; then
      if [ "$cut" -eq "$((10#$i))" ]; then
        sox "$long" "$out/cut.wav" trim $((cut * 19)) 180
        lame --silent -q 3 -b 128 -m j "$out/cut.wav" "$material/mp3s/m$i.mp3"
      else
        cp "$material/mp3s/m0$cut.mp3" "$material/mp3s/m$i.mp3"
      fi
    fi
  done
  # An album: 12 tracks of 3 to 5 minutes.
  for i in $(seq -w 1 12); do
    [ -f "$material/album/t$i.wav" ] ||
      sox "$long" "$material/album/t$i.wav" trim $((10#$i * 23)) $((180 + (10#$i * 53) % 121))
  done
  rm -f "$out/cut.wav"
}
echo "bench: making material in $material (first run only)" >&2
make_material

# The tools, once per file, as a person would run them over a folder.
cat >"$material/lame-each.sh" <<'SH'
for f in "$1"/*.wav; do lame --silent -q 3 -b 128 --resample 44.1 -m j "$f" "$2/$(basename "$f" .wav).mp3"; done
SH
cat >"$material/mpg123-each.sh" <<'SH'
for f in "$1"/*.mp3; do mpg123 -q -w "$2/$(basename "$f" .mp3).wav" "$f"; done
SH
# The disk alone: the same bytes written durably, file after file.
cat >"$material/write-durably.sh" <<'SH'
for f in "$1"/*.wav; do dd if="$f" of="$2/durable.wav" bs=1M conv=fsync status=none; done
SH

k="$cli -q --yes -o $out -b 128 -r 44100 --joint-stereo"
k1="$cli -q --yes --threads 1 -o $out -b 128 -r 44100 --joint-stereo"
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-44s %23s   %23s\n' "" "wall time, s" "CPU time (user+sys), s"
printf '%-44s %7s %7s %6s   %7s %7s %6s\n' "job (median of $runs paired runs)" ours other ratio ours other ratio
compare "short: 200 x 1 s WAV, all vs --threads 1" "$k $material/short/*.wav" "$k1 $material/short/*.wav"
compare "short: 200 x 1 s WAV, all vs lame per file" "$k $material/short/*.wav" \
  "bash $material/lame-each.sh $material/short $out"
compare "decode: 20 x 3 min MP3, all vs --threads 1" "$k $material/mp3s/*.mp3" "$k1 $material/mp3s/*.mp3"
compare "decode: 20 x 3 min MP3, all vs mpg123 -w" "$k $material/mp3s/*.mp3" \
  "bash $material/mpg123-each.sh $material/mp3s $out"
if [[ -z "${ONLY:-}" || "disk decode" == *"$ONLY"* ]]; then
  rm -f "$out"/kept/*
  "$cli" -q --yes -o "$out/kept" "$material"/mp3s/*.mp3
  compare "decode: all vs disk writing the outputs" "$k $material/mp3s/*.mp3" \
    "bash $material/write-durably.sh $out/kept $out"
fi
compare "album: 12 x 3-5 min WAV, all vs --threads 1" "$k $material/album/*.wav" \
  "$k1 $material/album/*.wav"

if [[ -n "${DISPLAY:-}" && -x "$kestra" && ( -z "${ONLY:-}" || "$ONLY" == window* ) ]]; then
  mkdir -p "$material/runtime" && chmod 700 "$material/runtime"
  export XDG_RUNTIME_DIR="$material/runtime"
  "$cli" -q --save -b 128 -r 44100 --joint-stereo -o "$out" >/dev/null
  mkdir -p "$out/cli"
  compare "window album (kestra-cli)" "$kestra --convert $material/album/*.wav" \
    "$cli -q --yes -o $out/cli -b 128 -r 44100 --joint-stereo $material/album/*.wav"
  rm -f "$out"/cli/*
fi
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"

if [[ -z "${ONLY:-}" || "$ONLY" == memory ]]; then
  echo
  echo "peak memory (maximum resident set), KiB: all workers / --threads 1"
  for job in "short:$material/short/*.wav" "decode:$material/mp3s/*.mp3" "album:$material/album/*.wav"; do
    rm -f "$out"/*.mp3 "$out"/*.wav
    all=$(peak_kib $k ${job#*:})
    rm -f "$out"/*.mp3 "$out"/*.wav
    one=$(peak_kib $k1 ${job#*:})
    printf '%-10s %9s %9s\n' "${job%%:*}" "$all" "$one"
  done
  rm -f "$out"/*.mp3 "$out"/*.wav
fi
