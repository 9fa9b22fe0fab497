#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz with clang, libFuzzer and the
# sanitizers, and runs each for FUZZ_SECONDS (default 60), one after the
# other. New inputs collect in BUILD_DIR/corpus/<target>, the committed seeds
# stay as they are; a finding stops the run with the input kept as
# BUILD_DIR/findings/<target>-crash-... (replay it: BUILD_DIR/tests/fuzz/fuzz_<target> FILE).
#   scripts/run-fuzz.sh [BUILD_DIR]        FUZZ_SECONDS=300 FUZZ_TARGETS="hive_text" ...
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build-fuzz}
seconds=${FUZZ_SECONDS:-60}
targets=${FUZZ_TARGETS:-hive_text registry_key_paths command_line audio_reader skin_splash}

export CMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER:-$(command -v ccache || true)}
export CMAKE_C_COMPILER_LAUNCHER=${CMAKE_C_COMPILER_LAUNCHER:-$(command -v ccache || true)}
CC=clang CXX=clang++ cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTONVALE_FUZZ=ON -DTONVALE_WITH_QT=OFF >/dev/null
cmake --build "$build_dir" -j "$(nproc)" --target $(printf 'fuzz_%s ' $targets)

mkdir -p "$build_dir/findings"
for target in $targets; do
  corpus="$build_dir/corpus/$target"
  mkdir -p "$corpus"
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
           -artifact_prefix="$build_dir/findings/$target-")
  case $target in hive_text | registry_key_paths) options+=(-dict=tests/fuzz/hive.dict) ;; esac
  echo "fuzz: $target for $seconds s" >&2
  "$build_dir/tests/fuzz/fuzz_$target" "${options[@]}" "$corpus" "tests/fuzz/corpus/$target"
done
echo "fuzz: no findings in $targets" >&2
