#!/usr/bin/env bash
# The Release build a Debian packager makes: Debian's compiler and linker
# flags (hardening, _FORTIFY_SOURCE, -Werror=format-security), warnings as
# errors on top, as in every build of ours, for the prefix /usr. It builds
# what the package holds and the package's test (ctest -L package), not the
# test programs. Usage: build-release.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build-release}

eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
# CMake reads no CPPFLAGS; debhelper hands them over the same way.
export CFLAGS="$CFLAGS $CPPFLAGS" CXXFLAGS="$CXXFLAGS $CPPFLAGS"
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DTONVALE_WARNINGS_AS_ERRORS=ON \
  -DCMAKE_INSTALL_PREFIX=/usr -DBUILD_TESTING=OFF
cmake --build "$build_dir" -j "$(nproc)"
