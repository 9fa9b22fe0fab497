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
for recommended in qt6-wayland python3-nautilus; do
  grep -q "$recommended" <<<"$(field Recommends)" || fail "Recommends lacks $recommended"
done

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
  /usr/share/doc/tonvale/README.Debian
  # "Convert to ...." for every user, from shared folders
  /usr/share/Thunar/sendto/tonvale-convert.desktop
  /usr/share/nautilus-python/extensions/tonvale-convert.py
  /usr/share/nemo/actions/tonvale-convert.nemo_action
  /usr/share/kio/servicemenus/tonvale-convert.desktop
  /usr/share/kservices5/ServiceMenus/tonvale-convert.desktop
  /usr/share/file-manager/actions/tonvale-convert.desktop
  /usr/share/mime/packages/tonvale-convert-mp1.xml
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
grep -vE '^/usr/(bin|lib/tonvale|share/(applications|metainfo|icons/hicolor|man/man1|doc/tonvale|kio|kservices5|nemo|file-manager|mime/packages|Thunar/sendto|nautilus-python/extensions))/' \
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

# Installed (into a root of its own, laid out as dpkg lays it out), the
# entries name the converter on the PATH, and a user's install -i beside them
# adds no second entry: the user gets at most the scripts, which no shared
# folder can hold. Its windows are answered by continuing it (see
# install/stopping_installer_desktop.h).
root="$scratch/root" home="$scratch/home"
dpkg-deb -x "$deb" "$root"
mkdir -p "$home"
for file in /usr/share/Thunar/sendto/tonvale-convert.desktop \
            /usr/share/nautilus-python/extensions/tonvale-convert.py; do
  grep -q '/usr/bin/kestra' "$root$file" || fail "$file does not start /usr/bin/kestra"
done
env HOME="$home" XDG_DATA_HOME= XDG_CONFIG_HOME= XDG_CONFIG_DIRS="$scratch/etc-xdg" \
  XDG_DATA_DIRS="$root/usr/share" TONVALE_REGISTRY="$scratch/registry.reg" \
  TONVALE_INSTALL_STOP_AT_WINDOWS=1 "$root/usr/lib/tonvale/install" -i \
  >"$scratch/install.out" 2>"$scratch/install.err" &
installer=$!
while kill -0 "$installer" 2>/dev/null; do
  if [ "$(ps -o stat= -p "$installer" | cut -c1)" = T ]; then kill -CONT "$installer"; fi
  sleep 0.1
done
wait "$installer" || fail "install -i beside the package failed: $(cat "$scratch/install.err")"
(cd "$home" && find . -type f \( ! -path './.local/share/mime/*' -o -path './.local/share/mime/packages/*' \) \
  ! -name mimeinfo.cache | sort) \
  >"$scratch/user-files"
if grep -vxE "\./(\.local/share/nautilus|\.config/caja)/scripts/Convert to \.\.\.\." "$scratch/user-files"; then
  fail "install -i beside the package wrote the entries above, which the package provides"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) of $(basename "$deb") failed; control:" >&2
  dpkg-deb -f "$deb" >&2
  exit 1
fi
echo "$(basename "$deb"): $(wc -l <"$scratch/files") files, control fields as expected"
