#!/usr/bin/env bash
# Runs the randomized batch tests with many more batches than the suite does
# (RANDOM_BATCHES, default 5000 through the core and 300 through kestra-cli),
# from RANDOM_SEED on (default: the suite's own first seed). A failure names
# its seed; TONVALE_RANDOM_SEED=<seed> TONVALE_RANDOM_BATCHES=1 repeats it.
#   scripts/run-random-batches.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}
core=${RANDOM_BATCHES:-5000}
cli=$(( core / 16 > 25 ? core / 16 : 25 ))

cmake --build "$build_dir" -j 2 --target ui_test cli_test kestra-cli
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch" XDG_CONFIG_HOME="$scratch" XDG_RUNTIME_DIR="$scratch"
export TONVALE_SOURCE_DIR="$PWD"
[ -n "${RANDOM_SEED:-}" ] && export TONVALE_RANDOM_SEED="$RANDOM_SEED"
echo "random batches: $core through the core, $cli through kestra-cli" >&2
TONVALE_RANDOM_BATCHES=$core "$build_dir/tests/ui/ui_test" --gtest_filter='RandomBatch*'
TONVALE_RANDOM_BATCHES=$cli "$build_dir/tests/cli/cli_test" --gtest_filter='RandomBatch*'
