#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz with the fuzz preset (clang,
# libFuzzer and the sanitizers, in build-fuzz) and runs each for FUZZ_SECONDS
# (default 60), one after the other. New inputs collect in
# build-fuzz/corpus/<target>, the committed seeds stay as they are; a finding
# stops the run with its input kept as build-fuzz/findings/<target>-crash-...
# (replay it: build-fuzz/tests/fuzz/fuzz_<target> FILE).
#   scripts/run-fuzz.sh        FUZZ_SECONDS=300 FUZZ_TARGETS="hive_text audio_reader" ...
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=build-fuzz  # the fuzz preset's binaryDir
seconds=${FUZZ_SECONDS:-60}
targets=${FUZZ_TARGETS:-hive_text registry_key_paths command_line audio_reader riff_walk skin_splash thunar_actions}

cmake --preset fuzz >/dev/null
# shellcheck disable=SC2046
cmake --build --preset fuzz -j "$(nproc)" --target $(printf 'fuzz_%s ' $targets)

mkdir -p "$build_dir/findings"
for target in $targets; do
  corpus="$build_dir/corpus/$target"
  mkdir -p "$corpus"
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
           -artifact_prefix="$build_dir/findings/$target-")
  case $target in
    hive_text | registry_key_paths) options+=(-dict=tests/fuzz/hive.dict) ;;
    thunar_actions) options+=(-dict=tests/fuzz/thunar.dict) ;;
  esac
  echo "fuzz: $target for $seconds s" >&2
  "$build_dir/tests/fuzz/fuzz_$target" "${options[@]}" "$corpus" "tests/fuzz/corpus/$target"
done
echo "fuzz: no findings in $targets" >&2
