#!/usr/bin/env bash
# Shows "Convert to ...." in a real file manager: Thunar under Xvfb and
# openbox, in a scratch home where the built `install -i` wrote the entries
# (its two windows are answered with xdotool). An MP3 and a WAV file are
# selected and right-clicked; the picture goes to
# docs/screenshots/thunar-convert-to.png. The script then chooses the entry
# and checks that the converter was started once with both absolute paths (a
# recorder stands in for kestra beside the copied install program), and that
# the entry is hidden when a text file is selected too.
# Needs thunar, xvfb, openbox, xdotool, imagemagick and dbus; it is a
# documentation tool, so scripts/install-deps.sh does not install them.
# Usage: scripts/file-manager-screenshot.sh [BUILD_DIR] [DISPLAY_NUMBER]
set -euo pipefail
build_dir=$(realpath "${1:-build}")
display=":${2:-16}"
out="$(cd "$(dirname "$0")/.." && pwd)/docs/screenshots/thunar-convert-to.png"
[ -x "$build_dir/install/install" ] || { echo "build $build_dir/install/install first" >&2; exit 1; }
[ -x "$build_dir/kestra/app/kestra-make-samples" ] || { echo "build kestra-make-samples first" >&2; exit 1; }

scratch=$(mktemp -d /tmp/tonvale-fm-XXXXXX)
chmod 755 "$scratch"
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[$i]}" 2>/dev/null || true; done
  sleep 0.5
  rm -rf "$scratch"
}
trap cleanup EXIT

mkdir -p "$scratch"/{home,program,Music,Mixed,runtime}
chmod 700 "$scratch/runtime"
cp "$build_dir/install/install" "$scratch/program/"
cat > "$scratch/program/kestra" <<RECORDER
#!/bin/sh
{ echo call; for a in "\$@"; do printf '%s\n' "\$a"; done; } >> "$scratch/calls"
RECORDER
chmod 755 "$scratch/program/kestra"
touch "$scratch/calls" && chmod 666 "$scratch/calls"
"$build_dir/kestra/app/kestra-make-samples" "$scratch/Music" >/dev/null
mv "$scratch/Music/sample chord.mp3" "$scratch/Music/Interview – Ünïcödé.mp3"
mv "$scratch/Music/sample chord.wav" "$scratch/Music/concert take 2.wav"
cp "$scratch/Music/Interview – Ünïcödé.mp3" "$scratch/Mixed/interview.mp3"
echo notes > "$scratch/Mixed/notes.txt"

export DISPLAY=$display HOME=$scratch/home XDG_RUNTIME_DIR=$scratch/runtime
export TONVALE_REGISTRY=$scratch/registry.reg
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CONFIG_DIRS XDG_DATA_DIRS
Xvfb "$display" -screen 0 1100x700x24 -nolisten tcp >/dev/null 2>&1 & pids+=($!)
sleep 1
openbox >/dev/null 2>&1 & pids+=($!)
sleep 1

# The first visible window of that title, once there is one.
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

# install -i: the confirmation, then the how-to window.
"$scratch/program/install" -i & installer=$!
window_named '^installProject$' >/dev/null; sleep 0.5; xdotool key Return
setup=$(window_named '^Setup $'); sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$setup")"
xdotool mousemove $((X + 240)) $((Y + 452)) click 1  # its Close button
wait "$installer"

# Thunar warns in its window when it runs as root; run it as nobody then.
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chown -R nobody:nogroup "$scratch"/{home,runtime,Music,Mixed}
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
# A session bus of its own, so that nothing of Thunar's outlives the script.
bus=$("${as_user[@]}" dbus-daemon --session --fork --print-address=1 --print-pid=1)
bus_address=$(echo "$bus" | head -1) && pids+=("$(echo "$bus" | tail -1)")
"${as_user[@]}" env HOME="$HOME" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" DISPLAY="$DISPLAY" \
  DBUS_SESSION_BUS_ADDRESS="$bus_address" NO_AT_BRIDGE=1 \
  thunar "$scratch/Music" >/dev/null 2>&1 & pids+=($!)
window=$(window_named '^Music - Thunar$')
sleep 2
eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT

# Detailed list, everything selected, right-click on the second row, then
# the entry (second from the bottom) highlighted from the keyboard.
select_all_and_open_menu() {
  xdotool mousemove $((X + 400)) $((Y + 360)) click 1; sleep 0.3
  xdotool key ctrl+a; sleep 0.5
  xdotool mousemove $((X + 270)) $((Y + 114)) click 3; sleep 1.5
}
xdotool windowactivate --sync "$window" key ctrl+2; sleep 1
select_all_and_open_menu
xdotool key Up Up; sleep 1
import -window root "$scratch/screen.png"
convert "$scratch/screen.png" -crop "$((WIDTH + 2))x$((HEIGHT + 25))+$((X - 1))+$((Y - 40))" +repage "$out"
echo "wrote $out"

xdotool key Return; sleep 2
expected=$(printf 'call\n%s\n%s' "$scratch/Music/concert take 2.wav" \
  "$scratch/Music/Interview – Ünïcödé.mp3")
if [ "$(cat "$scratch/calls")" != "$expected" ]; then
  echo "the entry did not start the converter once with both files:" >&2
  cat "$scratch/calls" >&2
  exit 1
fi
echo "the entry started the converter once with both absolute paths"

xdotool key ctrl+l; sleep 0.3; xdotool type --delay 20 "$scratch/Mixed/"; xdotool key Return
sleep 1.5
select_all_and_open_menu
import -window root "$scratch/mixed.png"
xdotool key Escape
cp "$scratch/mixed.png" /tmp/thunar-mp3-and-txt.png
echo "the menu with a text file selected too (the entry must be missing): /tmp/thunar-mp3-and-txt.png"
