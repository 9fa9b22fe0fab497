#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running Tonvale
# Converter need. Safe to run again: packages already present are left alone
# and apt is not touched at all when nothing is missing.
#   scripts/install-deps.sh run          the build and the programs (make run)
#   scripts/install-deps.sh              and also the tools the tests use
#   scripts/install-deps.sh fuzz         and also clang with libFuzzer (make fuzz)
#   scripts/install-deps.sh --packaging  and also the tools that check an
#                                        installation and the package (CI)
#   scripts/install-deps.sh windows      and also the Windows cross compilers,
#                                        Wine and NSIS (make windows)
set -euo pipefail

packages=(
  # build (the normal preset configures the tests too, so GoogleTest)
  build-essential cmake pkg-config googletest libgtest-dev
  # a compiler cache, so that a build after an earlier one is quick
  ccache
  # codecs
  libsndfile1-dev libmp3lame-dev libmpg123-dev libsoxr-dev
  # loudness (EBU R128)
  libebur128-dev
  # terminal front end
  libcli11-dev
  # Qt host, the movie and the installer window
  qt6-base-dev qt6-declarative-dev
  qml6-module-qtqml qml6-module-qtqml-workerscript qml6-module-qtqml-models
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-templates
  qml6-module-qtquick-layouts qml6-module-qtquick-window qml6-module-qtquick-dialogs
  qml6-module-qtquick-shapes fonts-dejavu-core fonts-liberation
  # Wayland: the client library kestra asks the compositor with, and Qt's
  # platform plugin
  libwayland-dev qt6-wayland
)
if [ "${1:-}" != run ]; then
  packages+=(
    # formatting what a change touched
    clang-format
    # a locale that writes numbers with a decimal comma, for the tests
    locales
    # the file-manager entries: MIME and desktop databases, and the tools the
    # tests check the entries with
    shared-mime-info desktop-file-utils libglib2.0-bin
    # Weston's headless backend for the window's test on Wayland
    weston
    # the tests' private D-Bus bus, on which the desktop's services are stood in
    dbus-daemon
    # the formats' own tools, which make and read back test files
    # independently of our code: cover pictures (metaflac, opusenc,
    # vorbiscomment) and what ffmpeg and ffprobe find in an output
    flac opus-tools vorbis-tools ffmpeg
    # the window as a screen reader reads it: an X server of the test's own
    # with a window manager, the accessibility bus and AT-SPI for Python
    xvfb openbox at-spi2-core python3-pyatspi gir1.2-atspi-2.0
  )
fi
if [ "${1:-}" = fuzz ]; then
  # libFuzzer and the sanitizer runtimes come with clang's runtime package.
  packages+=(clang libclang-rt-14-dev)
fi
if [ "${1:-}" = windows ]; then
  packages+=(
    # the x86-64 mingw-w64 compilers with POSIX threads (std::thread)
    g++-mingw-w64-x86-64-posix
    # the Windows tests run under Wine; NSIS builds the setup program
    wine wine64 nsis
    # a headless screen for the installer's windows under Wine
    xvfb
    # unpacking the codecs' Debian source packages (scripts/build-windows-deps.sh)
    dpkg-dev bzip2 xz-utils
  )
fi
if [ "${1:-}" = "--packaging" ]; then
  packages+=(
    # the metainfo's validator and the package's checker
    appstream lintian
    # rsvg-convert, for packaging/icons/draw-icon.sh
    librsvg2-bin
  )
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  # Another apt (an update on a timer, a second build) may hold the lock:
  # wait for it rather than fail.
  # apt-get update takes the lists' lock, which that option does not cover,
  # so it is tried again while another apt is running.
  lock_wait=(-o DPkg::Lock::Timeout=900)
  for attempt in $(seq 60); do
    "${as_root[@]}" apt-get "${lock_wait[@]}" update -qq && break
    pgrep -x 'apt-get|apt|dpkg|unattended-upgr' >/dev/null || exit 1
    [ "$attempt" -lt 60 ] || exit 1
    echo "install-deps: another apt is running; waiting for it" >&2
    sleep 15
  done
  "${as_root[@]}" apt-get "${lock_wait[@]}" install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ "${1:-}" != run ] && ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  echo "install-deps: generating the de_DE.UTF-8 locale" >&2
  "${as_root[@]}" sed -i 's/^# *\(de_DE\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  "${as_root[@]}" locale-gen >/dev/null
fi
