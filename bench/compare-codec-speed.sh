#!/usr/bin/env bash
# Times the audio file library against the command-line codecs on the same
# material: WAV -> MP3 CBR 128 against `lame -b 128`, MP3 -> WAV against
# `mpg123 -w`. Paired runs, best of N, because this machine is noisy; trust
# the ratios, not the seconds.
#   bench/compare-codec-speed.sh [BUILD_DIR] [SECONDS] [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
# bench_program
source "$root/bench/common.sh"
seconds=${2:-300}
runs=${3:-5}
for tool in lame mpg123; do
  command -v "$tool" >/dev/null || { echo "needs $tool for the comparison" >&2; exit 1; }
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
program=$(bench_program "$build" kestra-bench-codec-speed)

"$program" material "$scratch/source.wav" "$seconds"
"$program" convert "$scratch/source.wav" "$scratch/reference.mp3" 128

seconds_of() {  # wall time of "$@" in seconds
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s.%N)
  echo "$end - $start" | bc
}

min() { if [ -z "$1" ] || [ "$(echo "$2 < $1" | bc)" = 1 ]; then echo "$2"; else echo "$1"; fi; }

# Runs ours and theirs alternately, so both see the same load, and reports
# the best time of each: compare NAME OURS_COMMAND -- THEIR_COMMAND
compare() {
  local name=$1 ours=() theirs=() best_ours="" best_theirs=""
  shift
  while [ "$1" != "--" ]; do ours+=("$1"); shift; done
  shift
  theirs=("$@")
  for _ in $(seq "$runs"); do
    best_ours=$(min "$best_ours" "$(seconds_of "${ours[@]}")")
    best_theirs=$(min "$best_theirs" "$(seconds_of "${theirs[@]}")")
  done
  printf '%-20s ours %6.3f s   theirs %6.3f s   ratio %.3f\n' "$name" "$best_ours" \
    "$best_theirs" "$(echo "$best_ours / $best_theirs" | bc -l)"
}

compare "encode CBR 128" "$program" convert "$scratch/source.wav" "$scratch/ours.mp3" 128 \
  -- lame --quiet -b 128 "$scratch/source.wav" "$scratch/lame.mp3"
compare "decode MP3 to WAV" "$program" convert "$scratch/reference.mp3" "$scratch/ours.wav" \
  -- mpg123 -q -w "$scratch/mpg123.wav" "$scratch/reference.mp3"
