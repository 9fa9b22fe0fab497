#!/usr/bin/env bash
# Shows "Convert to ...." from the installed package alone, with no
# install -i run: Thunar's "Send To" entry and Nautilus's extension, each in
# the real file manager under Xvfb and openbox, run as an ordinary user with
# a fresh home (made with useradd when missing). An MP3 and a WAV file are
# selected and right-clicked; the pictures go to docs/screenshots/
# thunar-send-to.png and nautilus-convert-to.png (look at them: the entry is
# found by its place in the menu).
# Needs the package (apt-get install ./build-release/package/tonvale_*.deb),
# thunar, nautilus, python3-nautilus, xvfb, openbox, xdotool, imagemagick
# and dbus-x11; run as root, since it makes the user.
# Usage: scripts/package-file-manager-screenshots.sh [DISPLAY_NUMBER] [USER]
set -euo pipefail
display=":${1:-64}"
user=${2:-tonvale-shots}
repo=$(cd "$(dirname "$0")/.." && pwd)
[ -e /usr/share/Thunar/sendto/tonvale-convert.desktop ] || { echo "install the package first" >&2; exit 1; }
id "$user" >/dev/null 2>&1 || useradd -m -s /bin/bash "$user"
home=$(getent passwd "$user" | cut -d: -f6)

scratch=$(mktemp -d /tmp/tonvale-shots-XXXXXX)
chmod 755 "$scratch"
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[$i]}" 2>/dev/null || true; done
  sleep 0.5
  rm -rf "$scratch"
}
trap cleanup EXIT
mkdir -p "$scratch"/{Music,runtime}
cp "$repo/tests/fuzz/corpus/audio_reader/vbr-id3-44k-stereo.mp3" "$scratch/Music/Interview – Ünïcödé.mp3"
cp "$repo/tests/fuzz/corpus/audio_reader/tone-8k-mono.wav" "$scratch/Music/concert take 2.wav"
chown -R "$user" "$scratch"/{Music,runtime}
chmod 700 "$scratch/runtime"

Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 & pids+=($!)
sleep 1
as_user=(setpriv --reuid="$user" --regid="$user" --init-groups)
bus=$("${as_user[@]}" env HOME="$home" dbus-daemon --session --fork --print-address=1 --print-pid=1)
pids+=("$(echo "$bus" | tail -1)")
run() {
  "${as_user[@]}" env -i PATH=/usr/bin:/bin HOME="$home" USER="$user" DISPLAY="$display" \
    XDG_RUNTIME_DIR="$scratch/runtime" DBUS_SESSION_BUS_ADDRESS="$(echo "$bus" | head -1)" \
    NO_AT_BRIDGE=1 GSK_RENDERER=cairo "$@"
}
run openbox >/dev/null 2>&1 & pids+=($!)
sleep 1
export DISPLAY=$display

window_named() {
  local w
  for _ in $(seq 100); do
    w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.2
  done
  echo "no window \"$1\" appeared" >&2
  return 1
}
# The window at 50,50 and 900x600, everything selected.
place_and_select() {
  xdotool windowsize "$1" 900 600 windowmove "$1" 50 50; sleep 1
  xdotool windowactivate --sync "$1"; xdotool mousemove 600 500 click 1; sleep 0.5
  xdotool key ctrl+a; sleep 0.7
}
shoot() { import -window root "$scratch/screen.png"; convert "$scratch/screen.png" -crop 902x650+49+30 +repage "$1"; echo "wrote $1"; }

# Thunar: detailed list, right-click the second row, open "Send To".
run thunar "$scratch/Music" >/dev/null 2>&1 & pids+=($!)
w=$(window_named '^Music - Thunar$'); sleep 2
xdotool windowactivate --sync "$w" key ctrl+2; sleep 1
place_and_select "$w"
xdotool mousemove 400 204 click 3; sleep 1.5
xdotool mousemove 480 247; sleep 1.5
xdotool mousemove 740 274; sleep 1
shoot "$repo/docs/screenshots/thunar-send-to.png"
xdotool key Escape Escape
run thunar -q || true

# Nautilus: icons, right-click the first, highlight the entry.
run nautilus "$scratch/Music" >/dev/null 2>&1 & pids+=($!)
w=$(window_named '^Music$'); sleep 3
place_and_select "$w"
xdotool mousemove 390 190 click 3; sleep 2
xdotool mousemove 450 585; sleep 1
shoot "$repo/docs/screenshots/nautilus-convert-to.png"
run nautilus -q || true
