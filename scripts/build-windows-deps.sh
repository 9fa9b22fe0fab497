#!/usr/bin/env bash
# Builds the static Windows libraries the Windows build links (LAME, mpg123,
# libsndfile with FLAC, Ogg, Vorbis and Opus, libsoxr, GoogleTest) from
# Debian's source packages, with Debian's patches applied, using the x86-64
# mingw-w64 compilers with POSIX threads.
#
# They go into a cache outside the tree, one folder per key:
#   ${TONVALE_WINDOWS_DEPS:-$XDG_CACHE_HOME/tonvale/windows-deps}/<key>/
# and "current" beside them names the folder of the last build. The key covers
# the source packages' versions, this script, the toolchain file and the
# compiler's version, so a second run with nothing changed builds nothing.
#
# The source packages come through apt-get; when the machine has no source
# entry for its own Debian release, one is added, derived from its binary
# entries (/etc/apt/sources.list.d/tonvale-deb-src.sources or .list).
set -euo pipefail
cd "$(dirname "$0")/.."
tree=$PWD
host=x86_64-w64-mingw32
toolchain=$tree/cmake/x86_64-w64-mingw32.cmake
jobs=${JOBS:-$(nproc)}

if [ -n "${TONVALE_WINDOWS_DEPS:-}" ]; then
  cache_root=$TONVALE_WINDOWS_DEPS
elif [[ ${XDG_CACHE_HOME:-} == /* ]]; then
  cache_root=$XDG_CACHE_HOME/tonvale/windows-deps
else
  cache_root=$HOME/.cache/tonvale/windows-deps
fi

# Every library the Windows build links, in build order (a library's
# dependencies before it).
sources=(libogg libvorbis flac opus libsndfile lame mpg123 libsoxr libebur128 googletest)

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi

say() { echo "windows-deps: $*" >&2; }

# --- the source entry --------------------------------------------------------

has_source_entry() {
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] || continue
    grep -Eiq '^Types:.*\bdeb-src\b' "$f" && return 0
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -e "$f" ] || continue
    grep -Eq '^[[:space:]]*deb-src[[:space:]]' "$f" && return 0
  done
  return 1
}

# Source entries for the binary entries of this release (its own suite and
# those named after it: -updates, -security, /updates); other archives on
# the machine are left alone.
add_source_entry() {
  local codename
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  [ -n "$codename" ] || { say "cannot tell this machine's Debian release"; exit 1; }
  local stanzas="" lines=""
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] || continue
    stanzas+=$(awk -v release="$codename" '
      BEGIN { RS = ""; FS = "\n" }
      {
        types = ""; suites = ""; body = ""
        for (i = 1; i <= NF; i++) {
          line = $i
          if (line ~ /^#/) continue
          if (tolower(line) ~ /^types:/) { types = line; continue }
          if (tolower(line) ~ /^suites:/) suites = line
          if (tolower(line) ~ /^enabled:[[:space:]]*no/) next
          body = body line "\n"
        }
        sub(/^[^:]*:[[:space:]]*/, "", types)
        sub(/^[^:]*:[[:space:]]*/, "", suites)
        if (!(" " types " " ~ /[[:space:]]deb[[:space:]]/)) next
        n = split(suites, list, /[[:space:]]+/)
        for (k = 1; k <= n; k++)
          if (list[k] != release && list[k] !~ ("^" release "[-/]")) next
        printf "Types: deb-src\n%s\n", body
      }' "$f")
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -e "$f" ] || continue
    lines+=$(awk -v release="$codename" '
      /^[[:space:]]*deb[[:space:]]/ {
        i = 2
        if ($i ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
        suite = $(i + 1)
        if (suite == release || suite ~ ("^" release "[-/]")) { sub(/deb/, "deb-src"); print }
      }' "$f")$'\n'
  done
  if [ -n "$stanzas" ]; then
    say "adding source entries for $codename (/etc/apt/sources.list.d/tonvale-deb-src.sources)"
    printf '%s\n' "$stanzas" | "${as_root[@]}" tee /etc/apt/sources.list.d/tonvale-deb-src.sources >/dev/null
  elif [ -n "${lines//$'\n'/}" ]; then
    say "adding source entries for $codename (/etc/apt/sources.list.d/tonvale-deb-src.list)"
    printf '%s' "$lines" | "${as_root[@]}" tee /etc/apt/sources.list.d/tonvale-deb-src.list >/dev/null
  else
    say "found no apt entry for $codename to derive a source entry from"
    exit 1
  fi
}

if ! has_source_entry; then
  add_source_entry
  "${as_root[@]}" apt-get update -qq
elif [ -z "$(apt-cache showsrc lame 2>/dev/null)" ]; then
  "${as_root[@]}" apt-get update -qq
fi

# --- the key -----------------------------------------------------------------

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
chmod 755 "$scratch"  # apt downloads as its own user

# The .dsc names carry each package's version; --print-uris downloads nothing.
(cd "$scratch" && apt-get source --print-uris -qq "${sources[@]}") |
  awk '{ print $2 }' | grep '\.dsc$' | sort >"$scratch/versions"
if [ "$(wc -l <"$scratch/versions")" -ne ${#sources[@]} ]; then
  say "apt-get did not find every source package: ${sources[*]}"
  exit 1
fi
key=$({
  cat "$scratch/versions" "$tree/scripts/build-windows-deps.sh" "$toolchain"
  "$host-gcc-posix" --version | head -n 1
} | sha256sum | cut -c1-16)
prefix=$cache_root/$key

mkdir -p "$cache_root"
exec 9>"$cache_root/.lock"
flock 9  # one build at a time; a second caller then finds it done

if [ -f "$prefix/.complete" ]; then
  ln -sfn "$key" "$cache_root/current"
  say "up to date in $prefix"
  exit 0
fi
say "building into $prefix"
rm -rf "$prefix"
mkdir -p "$prefix"

# --- download and unpack -----------------------------------------------------

downloads=$scratch/downloads
mkdir -p "$downloads"
chmod 755 "$downloads"
# Some archives lack a file the .dsc names (an upstream signature, *.asc);
# apt-get then fails for that package after fetching everything else.
(cd "$downloads" && apt-get source --download-only -qq "${sources[@]}") >"$scratch/download.log" 2>&1 ||
  say "apt-get source reported missing files; checking what arrived"

# The .dsc without the lines of upstream signatures that did not arrive. apt
# has already checked the .dsc itself against the archive's signed index, and
# dpkg-source checks every remaining file against the .dsc's checksums.
usable_dsc() {
  local dsc=$1 missing=() name
  while read -r name; do
    [ -e "$downloads/$name" ] || missing+=("$name")
  done < <(awk '/^Files:/ { files = 1; next } files && /^ / { print $3; next } { files = 0 }' "$dsc")
  if [ ${#missing[@]} -eq 0 ]; then
    echo "$dsc"
    return
  fi
  for name in "${missing[@]}"; do
    if [[ $name != *.asc ]]; then
      say "$(basename "$dsc"): $name did not download"
      cat "$scratch/download.log" >&2
      exit 1
    fi
  done
  local stripped
  stripped=$scratch/unsigned/$(basename "$dsc")
  mkdir -p "$scratch/unsigned"
  awk -v drop="$(printf '%s\n' "${missing[@]}")" '
    BEGIN { n = split(drop, list, "\n"); for (i = 1; i <= n; i++) if (list[i] != "") gone[list[i]] = 1 }
    /^-----BEGIN PGP SIGNED MESSAGE-----/ { header = 1; next }
    header { if ($0 == "") header = 0; next }
    /^-----BEGIN PGP SIGNATURE-----/ { exit }
    /^ / && ($NF in gone) { next }
    { print }' "$dsc" >"$stripped"
  for name in "$downloads"/*; do
    [[ $name == *.dsc ]] || ln -sf "$name" "$scratch/unsigned/"
  done
  echo "$stripped"
}

unpacked=$scratch/src
mkdir -p "$unpacked"
declare -A source_dir
for package in "${sources[@]}"; do
  dsc=$downloads/$(grep "^${package}_" "$scratch/versions")
  [ -e "$dsc" ] || { say "$package did not download"; cat "$scratch/download.log" >&2; exit 1; }
  dsc=$(usable_dsc "$dsc")
  dpkg-source -x "$dsc" "$unpacked/$package" >"$scratch/unpack-$package.log" 2>&1 ||
    { cat "$scratch/unpack-$package.log" >&2; exit 1; }
  source_dir[$package]=$unpacked/$package
done

# --- build -------------------------------------------------------------------

export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig
export PKG_CONFIG_PATH=
export CC=$host-gcc-posix CXX=$host-g++-posix
export CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib"

autotools() {
  local package=$1
  shift
  say "$package"
  (
    cd "${source_dir[$package]}"
    nice -n 10 ./configure --host=$host --prefix="$prefix" --disable-shared --enable-static "$@"
    nice -n 10 make -j"$jobs"
    make install
  ) >"$scratch/build-$package.log" 2>&1 || { tail -n 40 "$scratch/build-$package.log" >&2; exit 1; }
}

with_cmake() {
  local package=$1
  shift
  say "$package"
  (
    cmake -S "${source_dir[$package]}" -B "$scratch/build-$package" -G "Unix Makefiles" \
      -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DTONVALE_WINDOWS_DEPS_PREFIX="$prefix" \
      -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib \
      -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF "$@"
    nice -n 10 cmake --build "$scratch/build-$package" -j "$jobs"
    cmake --install "$scratch/build-$package"
  ) >"$scratch/build-$package.log" 2>&1 || { tail -n 40 "$scratch/build-$package.log" >&2; exit 1; }
}

autotools libogg
autotools libvorbis --disable-docs --disable-examples --disable-oggtest
# Without libssp's checks, which every program linking libFLAC would have to
# link as well; the other libraries are built without them too.
with_cmake flac -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOCS=OFF -DBUILD_CXXLIBS=OFF \
  -DINSTALL_MANPAGES=OFF -DWITH_OGG=ON -DWITH_FORTIFY_SOURCE=OFF -DWITH_STACK_PROTECTOR=OFF
autotools opus --disable-doc --disable-extra-programs
# Our own readers decode MPEG audio; libsndfile's MPEG support stays out, and
# so do its programs, the sqlite regression tests and the sound-system probes.
with_cmake libsndfile -DENABLE_EXTERNAL_LIBS=ON -DENABLE_MPEG=OFF -DBUILD_PROGRAMS=OFF \
  -DBUILD_EXAMPLES=OFF -DBUILD_REGTEST=OFF -DENABLE_CPACK=OFF -DINSTALL_MANPAGES=OFF \
  -DENABLE_PACKAGE_CONFIG=ON -DINSTALL_PKGCONFIG_MODULE=ON -DCMAKE_DISABLE_FIND_PACKAGE_ALSA=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_Sndio=ON -DCMAKE_DISABLE_FIND_PACKAGE_Speex=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_SQLite3=ON
autotools lame --disable-frontend --disable-decoder --disable-gtktest
autotools mpg123 --with-audio=dummy --enable-modules=no --enable-network=no --with-cpu=x86-64
with_cmake libsoxr -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF -DWITH_OPENMP=OFF -DWITH_LSR_BINDINGS=OFF
# libsoxr writes its pkg-config file only off Windows; the build finds the
# library through that file, as on Linux.
soxr_version=$(sed -n 's/^libsoxr_\([^-]*\)-.*\.dsc$/\1/p' "$scratch/versions")
cat >"$prefix/lib/pkgconfig/soxr.pc" <<EOF
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: soxr
Description: High quality, one-dimensional sample-rate conversion library
Version: $soxr_version
Libs: -L\${libdir} -lsoxr
Cflags: -I\${includedir}
EOF
with_cmake libebur128 -DENABLE_TESTS=OFF -DBUILD_STATIC_LIBS=ON
with_cmake googletest -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON

cp "$scratch/versions" "$prefix/source-packages.txt"
touch "$prefix/.complete"
ln -sfn "$key" "$cache_root/current"
# Builds of earlier keys are of no use any more.
find "$cache_root" -mindepth 1 -maxdepth 1 -type d ! -name "$key" -exec rm -rf {} +
say "done: $prefix"
