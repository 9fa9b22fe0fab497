#!/usr/bin/env bash
# Runs a program as the only client of a private Weston on its headless
# backend: no seat, so no keyboard, but the text input of Weston's input
# method. Usage: run-under-weston.sh PROGRAM [ARGUMENTS...]
set -euo pipefail
runtime=$(mktemp -d)
chmod 700 "$runtime"
weston_pid=
cleanup() {
  if [ -n "$weston_pid" ]; then kill "$weston_pid" 2>/dev/null || true; wait "$weston_pid" || true; fi
  rm -rf "$runtime"
}
trap cleanup EXIT

socket=tonvale-test
XDG_RUNTIME_DIR="$runtime" weston --backend=headless-backend.so --socket="$socket" \
  --use-pixman --no-config --idle-time=0 --log="$runtime/weston.log" &
weston_pid=$!
for _ in $(seq 100); do
  [ -S "$runtime/$socket" ] && break
  kill -0 "$weston_pid" 2>/dev/null || { cat "$runtime/weston.log" >&2; exit 1; }
  sleep 0.1
done
[ -S "$runtime/$socket" ] || { echo "Weston did not start" >&2; cat "$runtime/weston.log" >&2; exit 1; }

env -u DISPLAY -u QT_IM_MODULE XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$socket" \
  QT_QPA_PLATFORM=wayland XDG_SESSION_TYPE=wayland "$@"
