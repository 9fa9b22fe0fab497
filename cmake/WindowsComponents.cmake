# The components of the Windows build and their tests, lowest layer first.
# The tests run under Wine: CMAKE_CROSSCOMPILING_EMULATOR (the windows
# preset sets scripts/wine-run.sh) starts every test program, and the tests
# are listed when CTest runs rather than at build time, so building needs no
# Wine.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)

# install.exe carries its icon, picture, manifest and version in resources.
enable_language(RC)

# tonvale_add_wine_test(name SOURCES ... LINK ... [SEES_INSIDE ...]): a GoogleTest program of
# the current folder that CTest runs as one test. Every start of a program
# under Wine costs about a second, so a program's cases run in one start
# rather than one start each; a failing case is named in the output.
function(tonvale_add_wine_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK;SEES_INSIDE" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  tonvale_header_trees(${name} PRIVATE)
  tonvale_see_inside(${name} ${ARG_SEES_INSIDE})
  target_link_libraries(${name} PRIVATE ${ARG_LINK} GTest::gtest GTest::gtest_main tonvale_options)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "TONVALE_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# The codec libraries are static: pkg-config names what each needs besides
# itself (libsndfile: FLAC, Ogg, Vorbis, Opus; libmpg123: shlwapi), for every
# pkg_check_modules of the build.
set(PKG_CONFIG_ARGN --static)

# 64-bit file offsets for the C library's streams (fseeko, ftello) and
# libmpg123's large-file names, as on Linux: sources past 2 GiB.
add_compile_definitions(_FILE_OFFSET_BITS=64)

# Everything below the Qt host: the libraries, the converter's core and the
# terminal front end, kestra-cli.exe.
add_subdirectory(common)
add_subdirectory(registry)
add_subdirectory(filetypes)
add_subdirectory(audiofile)
add_subdirectory(kestra/platform)
add_subdirectory(kestra/settings)
add_subdirectory(kestra/intake)
add_subdirectory(kestra/filelist)
add_subdirectory(kestra/conversion)
add_subdirectory(kestra/converter)
add_subdirectory(kestra/ui)
add_subdirectory(kestra/startup)
add_subdirectory(cli)
add_subdirectory(install)
if(BUILD_TESTING)
  add_subdirectory(tests/support)
  add_subdirectory(tests/common)
  add_subdirectory(tests/registry)
  add_subdirectory(tests/platform)
  add_subdirectory(tests/audiofile)
  add_subdirectory(tests/conversion)
  add_subdirectory(tests/cli)
  add_subdirectory(tests/install)
endif()
# The setup program, tonvale-setup-<version>.exe, and its test.
add_subdirectory(packaging/nsis)
