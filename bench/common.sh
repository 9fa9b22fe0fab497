#!/usr/bin/env bash
# What the bench scripts share, sourced by them: the music-like material and
# the paired runs. They set `out` (a scratch folder whose *.mp3 and *.wav are
# removed between runs) and `runs`.

# Music-like material: a few harmonics with vibrato and a slow swell, a
# different chord in each channel, and a little noise, around -10 dBFS.
music() {  # seconds rate channels bits file
  local left="0.18*sin(2*PI*(220+2*sin(2*PI*5*t))*t)*(0.6+0.4*sin(2*PI*0.25*t))+0.09*sin(2*PI*440.5*t)+0.05*sin(2*PI*659*t)*(0.5+0.5*sin(2*PI*0.7*t))+0.02*(random(0)-0.5)"
  local right="0.16*sin(2*PI*(277+2*sin(2*PI*4.3*t))*t)*(0.6+0.4*sin(2*PI*0.2*t))+0.08*sin(2*PI*554*t)+0.05*sin(2*PI*830*t)*(0.5+0.5*sin(2*PI*0.9*t))+0.02*(random(1)-0.5)"
  local expr="$left|$right" layout="c=stereo"
  [ "$3" -eq 1 ] && expr="$left" && layout="c=mono"
  ffmpeg -v error -y -f lavfi -i "aevalsrc=exprs='$expr':s=$2:d=$1:$layout" \
    -c:a "pcm_s${4}le" "$5"
}

# One comparison: the two commands run in pairs, alternating which goes
# first, so that a change in the machine's load hits both alike. Medians of
# the wall time and of the CPU time (user + system) over the runs, and the
# ratios kestra-cli / tool. On a shared machine the CPU-time ratio is the
# steadier one.
timed() {  # command... ; prints "wall cpu"
  if ! /usr/bin/time -f "%e %U %S" -o "$out/time.txt" "$@" >/dev/null 2>&1; then
    echo "bench: failed: $*" >&2
    exit 1
  fi
  awk '{ printf "%s %.2f\n", $1, $2 + $3 }' "$out/time.txt"
}
# One line of the table: the medians of "wall cpu" pairs for ours and the
# other, and their ratios.
print_row() {  # label "ours: wall cpu ..." "other: wall cpu ..."
  python3 - "$1" "$2" "$3" <<'PY'
import statistics, sys
def medians(text):
    values = [float(v) for v in text.split()]
    return statistics.median(values[0::2]), statistics.median(values[1::2])
(kw, kc), (tw, tc) = medians(sys.argv[2]), medians(sys.argv[3])
print(f"{sys.argv[1]:<44} {kw:7.2f} {tw:7.2f} {kw / tw:6.3f}   {kc:7.2f} {tc:7.2f} {kc / tc:6.3f}")
PY
}
compare() {  # label kestra-command tool-command
  # ONLY=decode (for instance) runs just the jobs whose label holds that word.
  [[ -n "${ONLY:-}" && "$1" != *"$ONLY"* ]] && return
  local k_times=() t_times=()
  rm -f "$out"/*.mp3 "$out"/*.wav
  timed $2 >/dev/null; timed $3 >/dev/null  # warm-up: the file cache
  for i in $(seq "$runs"); do
    rm -f "$out"/*.mp3 "$out"/*.wav
    if [ $((i % 2)) -eq 1 ]; then
      k_times+=("$(timed $2)"); t_times+=("$(timed $3)")
    else
      t_times+=("$(timed $3)"); k_times+=("$(timed $2)")
    fi
  done
  print_row "$1" "${k_times[*]}" "${t_times[*]}"
}

peak_kib() {  # command...
  /usr/bin/time -v "$@" 2>&1 >/dev/null | awk -F: '/Maximum resident/ {gsub(/ /, "", $2); print $2}'
}

# A measuring program of the build (bench/CMakeLists.txt builds them with
# everything else); says how to get it when the build lacks it.
bench_program() {  # build_dir name
  local program="$1/bench/$2"
  if [ ! -x "$program" ]; then
    echo "bench: $program is missing; build it first (make build)" >&2
    exit 1
  fi
  echo "$program"
}
