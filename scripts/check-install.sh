#!/usr/bin/env bash
# What CI checks of an installation: installs a build folder into a
# temporary DESTDIR, validates the desktop entry and the metainfo with the
# ecosystem's tools, converts a sample with the installed kestra-cli and runs
# the installed kestra offscreen until its first frame.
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

echo "check-install: the installed kestra draws its first frame offscreen"
run_isolated QT_QPA_PLATFORM=offscreen KESTRA_QUIT_AFTER_FIRST_FRAME=1 \
  timeout 60 "$root/usr/bin/kestra" "$scratch/work/sample.wav"
echo "check-install: all checks passed"
