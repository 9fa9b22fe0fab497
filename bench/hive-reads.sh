#!/usr/bin/env bash
# Reading from a large hive through the registry module: the first read (what
# start-up pays) and repeated reads, with the peak memory of each run.
#   bench/hive-reads.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
# bench_program
source "$root/bench/common.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
program=$(bench_program "$build" kestra-bench-hive-reads)

run() {  # values keys reads
  /usr/bin/time -f "  %e s wall, %U s user, %S s system, peak memory %M KiB" "$program" "$scratch" "$@"
}
runs=${HIVE_RUNS:-"100000 0 1000;1000000 0 1000;0 250000 1000;0 1000000 1000"}
IFS=';' read -ra cases <<<"$runs"
for c in "${cases[@]}"; do
  # shellcheck disable=SC2086
  run $c
done
