#!/usr/bin/env bash
# What a newcomer waits for: from `git clone` to the first frame of the
# window with `make run`, in a fresh clone under /tmp. The window ends as
# soon as it has drawn its first frame (KESTRA_QUIT_AFTER_FIRST_FRAME=1).
# CACHE=cold (default) compiles with an empty ccache, as a fresh machine
# does; CACHE=warm uses the ccache this machine already has. Needs a display
# (DISPLAY, e.g. Xvfb) and the Debian packages of scripts/install-deps.sh.
# Usage: bench/clone-to-window.sh [REPOSITORY] [BRANCH]
set -euo pipefail
repository=${1:-$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)}
branch=${2:-$(git -C "$repository" rev-parse --abbrev-ref HEAD)}
cache=${CACHE:-cold}
[ -n "${DISPLAY:-}" ] || { echo "clone-to-window: needs a display (DISPLAY)" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
if [ "$cache" = cold ]; then
  export CCACHE_DIR="$scratch/ccache"
fi
mkdir -p "$scratch/runtime" && chmod 700 "$scratch/runtime"
export XDG_RUNTIME_DIR="$scratch/runtime" TONVALE_REGISTRY="$scratch/registry.reg"
export KESTRA_QUIT_AFTER_FIRST_FRAME=1

start=$(date +%s.%N)
git clone -q --branch "$branch" "$repository" "$scratch/clone"
make -C "$scratch/clone" run >"$scratch/make-run.log" 2>&1 ||
  { tail -20 "$scratch/make-run.log" >&2; exit 1; }
end=$(date +%s.%N)
echo "clone-to-window: $branch, $cache ccache: $(echo "$end - $start" | bc) s" \
  "(load average at the end: $(cut -d' ' -f1-3 /proc/loadavg))"
