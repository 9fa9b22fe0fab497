#!/usr/bin/env bash
# Builds the Debian package of a build folder with CPack and checks what a
# user gets: the files and where they go, and the control fields.
set -euo pipefail
build=${1:?usage: check-package.sh BUILD_DIR VERSION DESKTOP_ID}
version=${2:?usage: check-package.sh BUILD_DIR VERSION DESKTOP_ID}
id=${3:?usage: check-package.sh BUILD_DIR VERSION DESKTOP_ID}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cpack --config "$build/CPackConfig.cmake" -B "$scratch" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log" >&2; exit 1; }
arch=$(dpkg --print-architecture)
deb="$scratch/tonvale_${version}_${arch}.deb"
[ -f "$deb" ] || { echo "no $deb; CPack made: $(ls "$scratch")" >&2; exit 1; }

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# Control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = tonvale ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is '$(field Architecture)'"
[ "$(field Section)" = sound ] || fail "Section is '$(field Section)'"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"
depends=$(field Depends)
# From dpkg-shlibdeps: the libraries kestra and kestra-cli link...
for library in libc6 libstdc++6 libqt6quick6 libqt6widgets6 libmp3lame0 libmpg123-0 libsndfile1; do
  grep -qE "(^|, )${library//+/\\+}( |,|$)" <<<"$depends" || fail "Depends lacks $library: $depends"
done
# ...and the QML modules the movie imports, which no linker sees.
for module in qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-templates \
              qml6-module-qtqml-workerscript; do
  grep -qE "(^|, )$module(,|$)" <<<"$depends" || fail "Depends lacks $module: $depends"
done
grep -q qt6-wayland <<<"$(field Recommends)" || fail "Recommends lacks qt6-wayland"

# Files: what must be there...
# One line a file: type, mode, owner, path [-> target].
dpkg-deb -c "$deb" |
  awk '{ line = substr($1, 1, 1) " " $1 " " $2 " " $6; if ($7 == "->") line = line " -> " $8; print line }' \
  >"$scratch/listing"
sed -n 's/^[-l] [^ ]* [^ ]* \.\([^ ]*\).*/\1/p' "$scratch/listing" | sort >"$scratch/files"
required=(
  /usr/bin/kestra /usr/bin/kestra-cli
  /usr/lib/tonvale/kestra /usr/lib/tonvale/install /usr/lib/tonvale/Corvane.qml
  /usr/lib/tonvale/theme.js /usr/lib/tonvale/mask.skn /usr/lib/tonvale/mp3_splash.spl
  /usr/lib/tonvale/tonvale.html
  "/usr/share/applications/$id.desktop" "/usr/share/metainfo/$id.metainfo.xml"
  "/usr/share/icons/hicolor/scalable/apps/$id.svg"
  /usr/share/man/man1/kestra.1.gz /usr/share/man/man1/kestra-cli.1.gz
  /usr/share/doc/tonvale/copyright /usr/share/doc/tonvale/changelog.gz
)
for size in 16 22 24 32 48 64 128 256; do
  required+=("/usr/share/icons/hicolor/${size}x${size}/apps/$id.png")
done
for file in "${required[@]}"; do
  grep -qxF "$file" "$scratch/files" || fail "missing $file"
done
for movie in "$(dirname "$0")"/../../kestra/movie/*.qml; do
  grep -qxF "/usr/lib/tonvale/$(basename "$movie")" "$scratch/files" ||
    fail "missing the movie file $(basename "$movie")"
done
# ...and what must not: only kestra and kestra-cli on the PATH (never
# install, which would hide the system's own), nothing outside our folders.
[ "$(grep '^/usr/bin/' "$scratch/files" | tr '\n' ' ')" = "/usr/bin/kestra /usr/bin/kestra-cli " ] ||
  fail "the PATH gets: $(grep '^/usr/bin/' "$scratch/files" | tr '\n' ' ')"
grep -vE '^/usr/(bin|lib/tonvale|share/(applications|metainfo|icons/hicolor|man/man1|doc/tonvale|kio|kservices5|nemo|file-manager|mime/packages))/' \
  "$scratch/files" >"$scratch/stray" || true
[ ! -s "$scratch/stray" ] || fail "files outside the program's places: $(tr '\n' ' ' <"$scratch/stray")"
grep -q '^l [^ ]* [^ ]* \./usr/bin/kestra -> \.\./lib/tonvale/kestra$' "$scratch/listing" ||
  fail "/usr/bin/kestra is no link to ../lib/tonvale/kestra: $(grep '/usr/bin/kestra ' "$scratch/listing")"
for program in ./usr/bin/kestra-cli ./usr/lib/tonvale/kestra ./usr/lib/tonvale/install; do
  grep -q "^- -rwxr-xr-x root/root $program\$" "$scratch/listing" ||
    fail "$program is not an executable of root: $(grep " $program\$" "$scratch/listing")"
done
# (Dolphin runs a service menu only when it is executable.)
if grep -E '^- -..x.* \./usr/share/' "$scratch/listing" | grep -vE '/(servicemenus|ServiceMenus)/'; then
  fail "executable files under share/"
fi

# The metainfo announces this version as its newest release.
dpkg-deb --fsys-tarfile "$deb" | tar -xO "./usr/share/metainfo/$id.metainfo.xml" >"$scratch/metainfo"
grep -m1 '<release ' "$scratch/metainfo" | grep -q "version=\"$version\"" ||
  fail "the metainfo's newest release is not $version"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) of $(basename "$deb") failed; control:" >&2
  dpkg-deb -f "$deb" >&2
  exit 1
fi
echo "$(basename "$deb"): $(wc -l <"$scratch/files") files, control fields as expected"
