#!/usr/bin/env bash
# Measures kestra-cli against the codec tools at matched settings, side by
# side in one run: encoding against `lame`, decoding against `mpg123 -w`,
# repeated paired runs and medians, and peak memory for a short and a
# long source. Makes its own material first (kept for the next run).
#
#   bench/run.sh [BUILD_DIR]      (default: build)
#   RUNS=5 BENCH_DIR=... ONLY=decode bench/run.sh
#
# The tools come from scripts/install-bench-tools.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${1:-build}
cli="$PWD/$build_dir/cli/kestra-cli"
kestra="$PWD/$build_dir/bench/kestra-window-bench"
runs=${RUNS:-5}
material=${BENCH_DIR:-$PWD/$build_dir/bench}
out="$material/out"

for tool in lame twolame mpg123 ffmpeg sox python3 /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "bench: $tool is missing; run scripts/install-bench-tools.sh" >&2; exit 1; }
done
[ -x "$cli" ] || { echo "bench: build $cli first (make build)" >&2; exit 1; }

mkdir -p "$material" "$out"
# kestra-cli keeps its settings in a hive of its own here; the user's stays
# untouched.
export TONVALE_REGISTRY="$material/registry.reg"

# music, timed, print_row, compare, peak_kib.
source bench/common.sh

make_material() {
  [ -f "$material/music-10min.wav" ] || music 600 44100 2 16 "$material/music-10min.wav"
  [ -f "$material/mono-22k-10min.wav" ] || music 600 22050 1 16 "$material/mono-22k-10min.wav"
  [ -f "$material/hires-48k-24bit.wav" ] || music 120 48000 2 24 "$material/hires-48k-24bit.wav"
  [ -f "$material/music-48k-10min.wav" ] || music 600 48000 2 16 "$material/music-48k-10min.wav"
  [ -f "$material/music-48k-1min.wav" ] || sox "$material/music-48k-10min.wav" "$material/music-48k-1min.wav" trim 0 60
  [ -f "$material/music-1min.wav" ] || sox "$material/music-10min.wav" "$material/music-1min.wav" trim 0 60
  [ -f "$material/music-2min.wav" ] || sox "$material/music-10min.wav" "$material/music-2min.wav" trim 0 120
  [ -f "$material/music-60min.wav" ] || sox $(for _ in 1 2 3 4 5 6; do echo "$material/music-10min.wav"; done) "$material/music-60min.wav"
  for name in music-10min music-1min music-60min; do
    [ -f "$material/$name.mp3" ] || lame --silent -q 3 -b 128 -m j "$material/$name.wav" "$material/$name.mp3"
  done
  [ -f "$material/music-10min.mp2" ] || twolame --quiet -b 192 "$material/music-10min.wav" "$material/music-10min.mp2"
}

echo "bench: making material in $material (first run only)" >&2
make_material

# The plain library loops (no code of ours, no flush to disk) that the
# converter is measured against.
plain=$(bench_program "$build" kestra-bench-plain-loops)

k="$cli -q --yes -o $out"
echo
printf '%-44s %23s   %23s\n' "" "wall time, s" "CPU time (user+sys), s"
printf '%-44s %7s %7s %6s   %7s %7s %6s\n' "job (median of $runs paired runs)" kestra tool ratio kestra tool ratio
compare "encode 10 min stereo CBR 128 (lame -q 3)" \
  "$k -b 128 -r 44100 --joint-stereo $material/music-10min.wav" \
  "lame --silent -q 3 -b 128 --resample 44.1 -m j $material/music-10min.wav $out/lame.mp3"
compare "encode 10 min mono 22.05k CBR 64 (lame -q 3)" \
  "$k -b 64 -r 22050 --mono $material/mono-22k-10min.wav" \
  "lame --silent -q 3 -b 64 --resample 22.05 -m m $material/mono-22k-10min.wav $out/lame.mp3"
compare "encode 2 min 24-bit 48k CBR 128 (lame -q 3)" \
  "$k -b 128 -r 48000 --joint-stereo $material/hires-48k-24bit.wav" \
  "lame --silent -q 3 -b 128 --resample 48 -m j $material/hires-48k-24bit.wav $out/lame.mp3"
compare "encode 10 min CBR 128, all cores (plain loop)" \
  "$k -b 128 -r 44100 --joint-stereo $material/music-10min.wav" \
  "$plain encode $material/music-10min.wav $out/plain.mp3 128"
compare "encode 10 min CBR 128, --threads 1 (plain loop)" \
  "$k --threads 1 -b 128 -r 44100 --joint-stereo $material/music-10min.wav" \
  "$plain encode $material/music-10min.wav $out/plain.mp3 128"
# A source at another rate is resampled before the encoders, so it takes
# every core too.
compare "encode 10 min 48k to 44.1k, all cores (--threads 1)" \
  "$k -b 128 -r 44100 --joint-stereo $material/music-48k-10min.wav" \
  "$k --threads 1 -b 128 -r 44100 --joint-stereo $material/music-48k-10min.wav"
compare "encode 10 min V2, all cores (lame -V2)" \
  "$k --preset V2 $material/music-10min.wav" \
  "lame --silent -V2 $material/music-10min.wav $out/lame.mp3"
compare "decode 10 min MP3 128k (plain loop, no flush)" \
  "$k $material/music-10min.mp3" \
  "$plain decode $material/music-10min.mp3 $out/plain.wav"
compare "decode 10 min MP3 128k (mpg123 -w)" \
  "$k $material/music-10min.mp3" \
  "mpg123 -q -w $out/mpg123.wav $material/music-10min.mp3"
compare "decode 10 min MP2 192k (mpg123 -w)" \
  "$k $material/music-10min.mp2" \
  "mpg123 -q -w $out/mpg123.wav $material/music-10min.mp2"

# The window against the terminal on the same job: the window's settings are
# stored first through kestra-cli --save, then the window converts the file
# named on its command line as soon as it shows and ends
# (kestra-window-bench --convert).
# Needs an X display with a window manager (Xvfb + openbox will do).
if [[ -n "${DISPLAY:-}" && -x "$kestra" && ( -z "${ONLY:-}" || "$ONLY" == window* ) ]]; then
  mkdir -p "$material/runtime" && chmod 700 "$material/runtime"
  export XDG_RUNTIME_DIR="$material/runtime"
  # The terminal writes into a folder of its own, so that the window never
  # finds an output to ask about.
  "$cli" -q --save -b 128 -r 44100 --joint-stereo -o "$out" >/dev/null
  mkdir -p "$out/cli"
  window="$kestra --convert"
  terminal="$cli -q --yes -o $out/cli -b 128 -r 44100 --joint-stereo"
  compare "window 2 min CBR 128 (kestra-cli)" \
    "$window $material/music-2min.wav" "$terminal $material/music-2min.wav"
  compare "window 10 min CBR 128 (kestra-cli)" \
    "$window $material/music-10min.wav" "$terminal $material/music-10min.wav"
  compare "window 2 min CBR 128, one core (kestra-cli)" \
    "taskset -c 0 $window $material/music-2min.wav" \
    "taskset -c 0 $terminal $material/music-2min.wav"
  # The batch alone, from the Convert command to its end (the window's own
  # figure, without its start-up), against the whole kestra-cli run.
  batch_only() {  # label [taskset...]
    local label=$1 batch=() whole=()
    shift
    [[ -n "${ONLY:-}" && "$label" != *"$ONLY"* ]] && return
    for i in $(seq "$runs"); do
      rm -f "$out"/*.mp3 "$out"/cli/*.mp3
      batch+=("$("$@" $window "$material/music-2min.wav" 2>&1 >/dev/null |
        awk '/^kestra: conversion/ { print $3, $6 }')")
      whole+=("$(timed "$@" $terminal "$material/music-2min.wav")")
    done
    print_row "$label" "${batch[*]}" "${whole[*]}"
  }
  batch_only "window batch only, 2 min (kestra-cli)" env
  batch_only "window batch only, 2 min, one core (kestra-cli)" taskset -c 0
fi

if [[ -z "${ONLY:-}" || "$ONLY" == memory ]]; then
echo
echo "peak memory (max RSS, KiB)        1 min      60 min"
for job in encode decode; do
  if [ $job = encode ]; then ext=wav; opts="-b 128 -r 44100 --joint-stereo"; else ext=mp3; opts=""; fi
  short=$(peak_kib $k $opts "$material/music-1min.$ext")
  long=$(peak_kib $k $opts "$material/music-60min.$ext")
  printf 'kestra-cli %-20s %10s %10s\n' "$job" "$short" "$long"
done
for threads in "" "--threads 1"; do
  opts="-b 128 -r 44100 --joint-stereo $threads"
  short=$(peak_kib $k $opts "$material/music-48k-1min.wav")
  ten=$(peak_kib $k $opts "$material/music-48k-10min.wav")
  printf 'kestra-cli %-20s %10s %10s (10 min)\n' "48k to 44.1k ${threads:-all cores}" "$short" "$ten"
done
short=$(peak_kib lame --silent -q 3 -b 128 "$material/music-1min.wav" "$out/lame.mp3")
long=$(peak_kib lame --silent -q 3 -b 128 "$material/music-60min.wav" "$out/lame.mp3")
printf '%-31s %10s %10s\n' "lame encode" "$short" "$long"
short=$(peak_kib mpg123 -q -w "$out/mpg123.wav" "$material/music-1min.mp3")
long=$(peak_kib mpg123 -q -w "$out/mpg123.wav" "$material/music-60min.mp3")
printf '%-31s %10s %10s\n' "mpg123 decode" "$short" "$long"
fi
rm -f "$out"/*.mp3 "$out"/*.wav
echo
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ //'); $(date -u +%Y-%m-%d)"
echo "target: ratio <= 1.05 (encode on all cores against the plain loop: <= 0.58 in wall time on 2 cores; window against kestra-cli: <= 1.10); peak memory the same for 1 and 60 minutes"
