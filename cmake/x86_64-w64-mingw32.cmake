# Cross-building for 64-bit Windows with Debian's mingw-w64 compilers, the
# POSIX-thread variant (std::thread and std::mutex need it).
#
# The codec and test libraries come from the folder scripts/build-windows-deps.sh
# fills: TONVALE_WINDOWS_DEPS_PREFIX when given, else "current" below
# $TONVALE_WINDOWS_DEPS, $XDG_CACHE_HOME/tonvale/windows-deps or
# ~/.cache/tonvale/windows-deps. Only that folder and the compilers' own
# sysroot are searched for headers, libraries and packages, never the build
# machine's.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TONVALE_WINDOWS_HOST x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TONVALE_WINDOWS_HOST}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TONVALE_WINDOWS_HOST}-g++-posix)
set(CMAKE_RC_COMPILER ${TONVALE_WINDOWS_HOST}-windres)

if(NOT TONVALE_WINDOWS_DEPS_PREFIX)
  if(DEFINED ENV{TONVALE_WINDOWS_DEPS} AND NOT "$ENV{TONVALE_WINDOWS_DEPS}" STREQUAL "")
    set(deps_root "$ENV{TONVALE_WINDOWS_DEPS}")
  elseif(DEFINED ENV{XDG_CACHE_HOME} AND "$ENV{XDG_CACHE_HOME}" MATCHES "^/")
    set(deps_root "$ENV{XDG_CACHE_HOME}/tonvale/windows-deps")
  else()
    set(deps_root "$ENV{HOME}/.cache/tonvale/windows-deps")
  endif()
  set(TONVALE_WINDOWS_DEPS_PREFIX "${deps_root}/current")
  unset(deps_root)
endif()
# try_compile projects read this file again; they need the same folder.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TONVALE_WINDOWS_DEPS_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/${TONVALE_WINDOWS_HOST} "${TONVALE_WINDOWS_DEPS_PREFIX}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config sees the cross-built libraries' .pc files and nothing else.
set(ENV{PKG_CONFIG_LIBDIR} "${TONVALE_WINDOWS_DEPS_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# Programs carry their C and C++ run-times and the thread library inside, so
# that one .exe runs on any Windows (and under Wine) without DLLs beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
