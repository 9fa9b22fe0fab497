#!/usr/bin/env bash
# Reading from a large hive through the registry module: the first read (what
# start-up pays) and repeated reads, with the peak memory of each run.
#   bench/hive-reads.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
program=$scratch/hive_reads
c++ -O2 -std=c++20 -Wall -Wextra -Wpedantic -Werror -I"$root" "$root/bench/hive_reads.cpp" \
  "$build/registry/libtonvale_registry.a" "$build/common/libtonvale_common.a" -o "$program"

run() {  # values keys reads
  /usr/bin/time -f "  %e s wall, %U s user, %S s system, peak memory %M KiB" "$program" "$scratch" "$@"
}
runs=${HIVE_RUNS:-"100000 0 1000;1000000 0 1000;0 250000 1000;0 1000000 1000"}
IFS=';' read -ra cases <<<"$runs"
for c in "${cases[@]}"; do
  # shellcheck disable=SC2086
  run $c
done
