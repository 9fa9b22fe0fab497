#!/usr/bin/env bash
# What CI checks of an installation: installs a build folder into a
# temporary DESTDIR, validates the desktop entry and the metainfo with the
# ecosystem's tools, converts a sample with the installed kestra-cli, and
# starts the installed kestra offscreen until its window takes a later
# start's file.
# Usage: check-install.sh BUILD_DIR
set -euo pipefail
build_dir=$(realpath "${1:?usage: check-install.sh BUILD_DIR}")

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root="$scratch/root"
DESTDIR="$root" cmake --install "$build_dir" --prefix /usr >/dev/null

echo "check-install: desktop-file-validate"
desktop-file-validate "$root"/usr/share/applications/*.desktop
echo "check-install: appstreamcli validate --no-net"
appstreamcli validate --no-net --pedantic "$root"/usr/share/metainfo/*.metainfo.xml

# Each program with a home of its own, and no display.
mkdir -p "$scratch/home" "$scratch/runtime" "$scratch/work"
chmod 700 "$scratch/runtime"
run_isolated() {
  env -u DISPLAY -u WAYLAND_DISPLAY HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/runtime" \
    XDG_CONFIG_HOME="$scratch/home/.config" XDG_CACHE_HOME="$scratch/home/.cache" "$@"
}

echo "check-install: the installed kestra-cli converts a sample"
"$build_dir/cli/kestra-sample-tone" "$scratch/work/sample.wav"
run_isolated "$root/usr/bin/kestra-cli" -q -y "$scratch/work/sample.wav"
[ -s "$scratch/work/sample.mp3" ] || { echo "check-install: no sample.mp3" >&2; exit 1; }
mkdir "$scratch/work/decoded"
run_isolated "$root/usr/bin/kestra-cli" -q -o "$scratch/work/decoded" "$scratch/work/sample.mp3"
[ -s "$scratch/work/decoded/sample.wav" ] || { echo "check-install: no decoded sample.wav" >&2; exit 1; }
echo "check-install: sample.wav -> $(stat -c %s "$scratch/work/sample.mp3") bytes of MP3 -> WAV"

echo "check-install: the installed kestra shows its window offscreen and takes a later start's file"
# (exec: the process in the background is kestra itself, which the signals below reach.)
(exec env -u DISPLAY -u WAYLAND_DISPLAY HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/runtime" \
  XDG_CONFIG_HOME="$scratch/home/.config" XDG_CACHE_HOME="$scratch/home/.cache" \
  QT_QPA_PLATFORM=offscreen "$root/usr/bin/kestra" "$scratch/work/sample.wav") &
window=$!
give_up() {
  kill -KILL "$window" 2>/dev/null || true
  echo "check-install: $1" >&2
  exit 1
}
# The window listens for later starts once it shows its movie and its list.
for _ in $(seq 600); do
  [ -n "$(find "$scratch/runtime" -type s 2>/dev/null)" ] && break
  kill -0 "$window" 2>/dev/null || break
  sleep 0.1
done
[ -n "$(find "$scratch/runtime" -type s 2>/dev/null)" ] || give_up "the installed kestra never showed its window"
run_isolated QT_QPA_PLATFORM=offscreen timeout 60 "$root/usr/bin/kestra" "$scratch/work/sample.mp3" ||
  give_up "the window did not take a later start's file"
# SIGTERM is a quit: the window stores its settings and ends with status 0.
kill -TERM "$window"
for _ in $(seq 600); do
  kill -0 "$window" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$window" 2>/dev/null && give_up "kestra did not end on SIGTERM"
wait "$window" || { echo "check-install: kestra did not end in order on SIGTERM" >&2; exit 1; }
echo "check-install: all checks passed"
