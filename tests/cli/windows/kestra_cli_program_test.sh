#!/usr/bin/env bash
# kestra-cli.exe run under Wine as a person runs it, on a folder and a file
# named with letters outside ASCII and blanks ("Müsik Ordner/Grüße ½.wav"):
# WAV to MP3 and MP3 to WAV, each output compared with what the Linux
# build's kestra-cli writes at the same settings (the same length; MP3 bytes
# may differ where the two C libraries round differently inside LAME, at most
# one byte in a thousand); the source is unchanged and no temporary file
# stays; the progress reaches a redirected stream as UTF-8; Ctrl+C cancels
# and leaves nothing behind. Then
# `kestra-cli.exe --save` stores its settings in the prefix's registry, read
# back with `wine reg query` (and `wine reg export` for the folder's name)
# and compared, value by value, with what the Linux kestra-cli stores in its
# hive for the same options.
#   kestra_cli_program_test.sh KESTRA_CLI_EXE LINUX_KESTRA_CLI LINUX_SAMPLE_TONE
# Runs in the prefix that scripts/windows-test.sh prepares.
set -euo pipefail
cli_exe=$1
linux_cli=$2
sample_tone=$3
: "${WINEPREFIX:?run the Windows tests with scripts/windows-test.sh}"
export WINEDEBUG=-all
unset DISPLAY WAYLAND_DISPLAY
export LC_ALL=C.UTF-8

for program in "$linux_cli" "$sample_tone"; do
  if [ ! -x "$program" ]; then
    echo "FAILED: $program is missing: the comparison needs the Linux build (make windows-test builds it)" >&2
    exit 1
  fi
done

scratch=$(mktemp -d)
product_key='HKLM\Software\TonvaleConversion'
settings_key="$product_key\Settings"
# The converter makes the product's key; the test leaves the prefix's
# registry as it found it.
product_key_was_there=false
if wine reg query "$product_key" >/dev/null 2>&1; then product_key_was_there=true; fi
finish() {
  if $product_key_was_there; then
    wine reg delete "$settings_key" /f >/dev/null 2>&1 || true
  else
    wine reg delete "$product_key" /f >/dev/null 2>&1 || true
  fi
  rm -rf "$scratch"
}
trap finish EXIT

failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

# The Windows name of a path of this machine: Wine's drive Z: is the root.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

folder_name="Müsik Ordner"
base="Grüße ½"
windows_folder="$scratch/windows/$folder_name"
linux_folder="$scratch/linux/$folder_name"
mkdir -p "$windows_folder" "$linux_folder"
"$sample_tone" "$windows_folder/$base.wav"
cp "$windows_folder/$base.wav" "$linux_folder/$base.wav"
source_sum=$(sha256sum <"$windows_folder/$base.wav")

# The same settings on both sides, given on the command line; one encoder
# per file, so that both write exactly what a single LAME writes.
mp3_options=(-b 128 -r 44100 --joint-stereo --threads 1 --yes)
wav_options=(--original --no-normalize --yes)

run_windows() {  # label, arguments...
  local label=$1
  shift
  local status=0
  wine "$cli_exe" "$@" >"$scratch/$label.out" 2>"$scratch/$label.err" || status=$?
  if [ "$status" -ne 0 ]; then
    fail "$label: kestra-cli.exe ended with status $status"
    tr -d '\r' <"$scratch/$label.err" >&2
  fi
}
run_linux() {  # label, arguments...
  local label=$1
  shift
  local status=0
  TONVALE_REGISTRY="$scratch/linux-hive.reg" "$linux_cli" "$@" \
    >"$scratch/$label.out" 2>"$scratch/$label.err" || status=$?
  if [ "$status" -ne 0 ]; then
    fail "$label: the Linux kestra-cli ended with status $status"
    cat "$scratch/$label.err" >&2
  fi
}

# Same length, and at most one differing byte in a thousand (0 for WAV
# unless the decoders' rounding differs as well).
compare_outputs() {  # what, windows file, linux file
  local what=$1 windows=$2 linux=$3
  if [ ! -f "$windows" ]; then
    fail "$what: kestra-cli.exe wrote no $(basename "$windows")"
    return
  fi
  if [ ! -f "$linux" ]; then
    fail "$what: the Linux kestra-cli wrote no $(basename "$linux")"
    return
  fi
  local windows_size linux_size differing
  windows_size=$(stat -c %s "$windows")
  linux_size=$(stat -c %s "$linux")
  if [ "$windows_size" -ne "$linux_size" ]; then
    fail "$what: $windows_size bytes from Windows, $linux_size from Linux"
    return
  fi
  differing=$(cmp -l "$windows" "$linux" | wc -l || true)
  echo "$what: $windows_size bytes, $differing differ between Windows and Linux"
  if [ $((differing * 1000)) -gt "$windows_size" ]; then
    fail "$what: $differing of $windows_size bytes differ, more than one in a thousand"
  fi
}

expect_names() {  # folder, expected names one a line on standard input
  local listing
  listing=$(cd "$1" && LC_ALL=C ls -A | sort)
  if ! diff -u - <(printf '%s\n' "$listing") >"$scratch/diff"; then
    fail "the folder $1 holds other files:"
    cat "$scratch/diff" >&2
  fi
}

# --- WAV to MP3 ------------------------------------------------------------
run_windows encode "${mp3_options[@]}" "$(windows_path "$windows_folder/$base.wav")"
run_linux encode-linux "${mp3_options[@]}" "$linux_folder/$base.wav"
compare_outputs "WAV to MP3" "$windows_folder/$base.mp3" "$linux_folder/$base.mp3"
printf '%s\n' "$base.mp3" "$base.wav" | LC_ALL=C sort | expect_names "$windows_folder"
# The progress went to a file: UTF-8 lines that name the source.
if ! grep -aqF "$base.wav" "$scratch/encode.err"; then
  fail "the progress written to a file does not name \"$base.wav\" in UTF-8:"
  tr -d '\r' <"$scratch/encode.err" >&2
fi

# --- MP3 to WAV ------------------------------------------------------------
# Both decode the same MP3 (the Linux one) into an output folder of a
# non-ASCII name of their own.
cp "$linux_folder/$base.mp3" "$windows_folder/$base.mp3"
mkdir "$windows_folder/Ausgabe Ö" "$linux_folder/Ausgabe Ö"
run_windows decode "${wav_options[@]}" -o "$(windows_path "$windows_folder/Ausgabe Ö")" \
  "$(windows_path "$windows_folder/$base.mp3")"
run_linux decode-linux "${wav_options[@]}" -o "$linux_folder/Ausgabe Ö" "$linux_folder/$base.mp3"
compare_outputs "MP3 to WAV" "$windows_folder/Ausgabe Ö/$base.wav" "$linux_folder/Ausgabe Ö/$base.wav"
printf '%s\n' "$base.wav" | expect_names "$windows_folder/Ausgabe Ö"

if [ "$(sha256sum <"$windows_folder/$base.wav")" != "$source_sum" ]; then
  fail "the source $base.wav changed"
fi

# --- Ctrl+C ------------------------------------------------------------------
# Wine turns SIGINT into the console's Ctrl+C event. Ten minutes of noise,
# interrupted once the progress shows the first tenth: the conversion is
# cancelled, no output and no temporary file stay, and the status is
# 128 + SIGINT. The wait for the progress line is bounded, not timed.
long_wav="$windows_folder/Lang ö.wav"
data_bytes=$((600 * 44100 * 4))
le32() { printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255)); }
{
  printf 'RIFF'; printf "$(le32 $((data_bytes + 36)))"; printf 'WAVEfmt '
  printf "$(le32 16)"; printf '\x01\x00\x02\x00'; printf "$(le32 44100)"; printf "$(le32 176400)"
  printf '\x04\x00\x10\x00data'; printf "$(le32 "$data_bytes")"
  head -c "$data_bytes" /dev/urandom
} >"$long_wav"
wine "$cli_exe" --threads 1 --yes "$(windows_path "$long_wav")" >/dev/null 2>"$scratch/cancel.err" &
converter=$!
for ((tick = 0; tick < 600; tick++)); do
  grep -aq ' 10%' "$scratch/cancel.err" 2>/dev/null && break
  sleep 0.1
done
kill -INT "$converter" 2>/dev/null || true
status=0
wait "$converter" || status=$?
if [ "$status" -ne 130 ]; then
  fail "Ctrl+C: kestra-cli.exe ended with status $status, not 130"
  tr -d '\r' <"$scratch/cancel.err" >&2
fi
grep -aq 'cancelled; the file in progress was not written' "$scratch/cancel.err" ||
  fail "Ctrl+C: kestra-cli.exe did not say that it cancelled"
rm -f "$long_wav"
printf '%s\n' "$base.mp3" "$base.wav" "Ausgabe Ö" | LC_ALL=C sort | expect_names "$windows_folder"

# --- --save into the registry ------------------------------------------------
save_options=(--save -b 192 -r 48000 --mono --quality 3 --cd-quality --normalize 87 --loudness -20
  --replaygain album)
run_windows save "${save_options[@]}" -o "$(windows_path "$windows_folder")"
run_linux save-linux "${save_options[@]}" -o "$windows_folder"

# name=value lines, sorted, from `wine reg query` and from the hive; the
# output folder is the one value that names a path the Windows way.
wine reg query "$settings_key" 2>/dev/null | tr -d '\r' |
  awk '$2 == "REG_SZ" { name = $1; sub(/^[[:space:]]*[^[:space:]]+[[:space:]]+REG_SZ[[:space:]]*/, "");
       print name "=" $0 }' | LC_ALL=C sort >"$scratch/windows-values"
awk '/^\[/ { inside = ($0 ~ /\\TonvaleConversion\\Settings\]$/); next }
     inside && /^"/ { line = $0; sub(/^"/, "", line); name = line; sub(/".*/, "", name)
       value = line; sub(/^[^"]*"="/, "", value); sub(/"$/, "", value); gsub(/\\\\/, "\\", value)
       print name "=" value }' "$scratch/linux-hive.reg" | LC_ALL=C sort >"$scratch/linux-values"
if [ "$(wc -l <"$scratch/windows-values")" -ne 13 ]; then
  fail "wine reg query shows $(wc -l <"$scratch/windows-values") of the thirteen settings:"
  cat "$scratch/windows-values" >&2
fi
# reg query writes in the console's OEM code page, which has no "½"; the
# exported file is UTF-16 and holds the path's every letter.
wine reg export "$settings_key" "$(windows_path "$scratch/settings.reg")" /y >/dev/null 2>&1 ||
  fail "wine reg export $settings_key failed"
stored_folder=$(iconv -f UTF-16 -t UTF-8 "$scratch/settings.reg" | tr -d '\r' |
  sed -n 's/^"mainDecodePath"="\(.*\)"$/\1/p' | sed 's/\\\\/\\/g')
if [ "$stored_folder" != "$(windows_path "$windows_folder")" ]; then
  fail "the registry holds mainDecodePath \"$stored_folder\", not \"$(windows_path "$windows_folder")\""
fi
if ! diff -u <(grep -v '^mainDecodePath=' "$scratch/linux-values") \
  <(grep -v '^mainDecodePath=' "$scratch/windows-values") >"$scratch/diff"; then
  fail "the settings stored on Windows differ from those stored on Linux:"
  cat "$scratch/diff" >&2
fi
grep -qx 'mp3BitRateQuality=11' "$scratch/windows-values" ||
  fail "--save -b 192 did not store the bit rate's index 11"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "kestra-cli.exe: all checks passed"
