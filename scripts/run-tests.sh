#!/usr/bin/env bash
# Runs the whole test suite of one build folder with an isolated environment:
# no test writes into the home folder or talks to a real display.
set -euo pipefail
build_dir=${1:?usage: run-tests.sh BUILD_DIR [LABEL...]}
shift
# The package's test (label "package") builds the whole package; .ci/run runs
# it in the Release build. Further labels named here are left out as well.
exclude=package
for label in "$@"; do exclude="$exclude|$label"; done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/runtime" "$scratch/config" "$scratch/cache" "$scratch/home"
chmod 700 "$scratch/runtime"

export HOME="$scratch/home"
export XDG_RUNTIME_DIR="$scratch/runtime"
export XDG_CONFIG_HOME="$scratch/config"
export XDG_CACHE_HOME="$scratch/cache"
export QT_QPA_PLATFORM=offscreen
export QML_DISABLE_DISK_CACHE=1
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
unset DISPLAY WAYLAND_DISPLAY

# JOBS (the Makefile's, else every core) sets how many tests run at once.
ctest --test-dir "$build_dir" --output-on-failure -j "${JOBS:-$(nproc)}" --timeout 600 -LE "$exclude"
