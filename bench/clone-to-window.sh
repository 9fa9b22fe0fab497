#!/usr/bin/env bash
# What a newcomer waits for: from `git clone` to the window on the screen
# with `make run`, in a fresh clone under /tmp. The window is looked for with
# xdotool by its title (shown, not only made; so the display must have no
# other converter window) and closed once seen.
# CACHE=cold (default) compiles with an empty ccache, as a fresh machine
# does; CACHE=warm uses the ccache this machine already has. Needs an X
# display (DISPLAY, e.g. Xvfb), xdotool and the Debian packages of
# scripts/install-deps.sh.
# Usage: bench/clone-to-window.sh [REPOSITORY] [BRANCH]
set -euo pipefail
repository=${1:-$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)}
branch=${2:-$(git -C "$repository" rev-parse --abbrev-ref HEAD)}
cache=${CACHE:-cold}
[ -n "${DISPLAY:-}" ] || { echo "clone-to-window: needs an X display (DISPLAY)" >&2; exit 1; }
command -v xdotool >/dev/null || { echo "clone-to-window: needs xdotool" >&2; exit 1; }

scratch=$(mktemp -d)
run_pid=
cleanup() {
  [ -z "$run_pid" ] || kill -- "-$run_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
if [ "$cache" = cold ]; then
  export CCACHE_DIR="$scratch/ccache"
fi
mkdir -p "$scratch/runtime" && chmod 700 "$scratch/runtime"
export XDG_RUNTIME_DIR="$scratch/runtime" TONVALE_REGISTRY="$scratch/registry.reg"

start=$(date +%s.%N)
git clone -q --branch "$branch" "$repository" "$scratch/clone"
# A process group of its own, so that the window and make end together.
setsid make -C "$scratch/clone" run >"$scratch/make-run.log" 2>&1 &
run_pid=$!
until xdotool search --onlyvisible --name '^Tonvale Converter$' >/dev/null 2>&1; do
  if ! kill -0 "$run_pid" 2>/dev/null; then
    tail -20 "$scratch/make-run.log" >&2
    exit 1
  fi
  sleep 0.2
done
end=$(date +%s.%N)
echo "clone-to-window: $branch, $cache ccache: $(echo "$end - $start" | bc) s" \
  "(load average at the end: $(cut -d' ' -f1-3 /proc/loadavg))"
