# Compiler settings of our own targets, and the helpers that declare them.

# Compile through ccache when it is installed. Paths are taken relative to the
# source folder, so every clone and worktree of the project shares one cache
# and a build after another clone's build is quick.
option(TONVALE_CCACHE "Compile through ccache when it is installed" ON)
find_program(TONVALE_CCACHE_PROGRAM ccache)
if(TONVALE_CCACHE AND TONVALE_CCACHE_PROGRAM AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(launcher env "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}" CCACHE_NOHASHDIR=1
               ${TONVALE_CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
endif()

# Warnings are errors in the project's own builds (the presets switch this
# on); a packager's build with another compiler must not fail on a warning.
add_library(tonvale_options INTERFACE)
target_compile_options(tonvale_options INTERFACE -Wall -Wextra -Wpedantic)
if(TONVALE_WARNINGS_AS_ERRORS)
  target_compile_options(tonvale_options INTERFACE -Werror)
endif()
# GCC 12 reports overlapping copies inside std::string's operator+ on a
# chain such as "." + name + ext once it inlines them at -O3: a known false
# -Wrestrict inside the standard library (gone in GCC 13), not a fault of
# ours. Only that compiler goes without the warning.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(tonvale_options INTERFACE -Wno-restrict)
endif()

if(TONVALE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()

# The fuzzing build: everything carries libFuzzer's coverage counters and the
# sanitizers; the fuzz targets themselves link libFuzzer's main.
if(TONVALE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "TONVALE_FUZZ needs clang (libFuzzer); configure with CC=clang CXX=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()

# Headers are included as "component/header.h" from the repository root, but
# the root itself is on no include path. Each target sees its own folder, and
# the folders of the targets it links, through a tree of its own under the
# build folder that holds one link to its source folder. A target that
# includes a header of a component it does not link fails to build, so the
# include lines cannot contradict the dependencies.
function(tonvale_expose_folder target scope)
  file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
  set(root "${PROJECT_BINARY_DIR}/include/${target}")
  set(link "${root}/${folder}")
  get_filename_component(parent "${link}" DIRECTORY)
  file(MAKE_DIRECTORY "${parent}")
  if(NOT IS_SYMLINK "${link}")
    file(CREATE_LINK "${CMAKE_CURRENT_SOURCE_DIR}" "${link}" SYMBOLIC)
  endif()
  target_include_directories(${target} ${scope} "${root}")
endfunction()

# tonvale_add_library(name SOURCES ... LINK ... [PRIVATE_LINK ...]): a
# component library of the current folder with our warning settings. LINK
# names the components and libraries its headers use, PRIVATE_LINK those only
# its sources use.
function(tonvale_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK;PRIVATE_LINK" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  tonvale_expose_folder(${name} PUBLIC)
  target_link_libraries(${name} PUBLIC ${ARG_LINK} PRIVATE ${ARG_PRIVATE_LINK} tonvale_options)
endfunction()

# tonvale_add_test(name SOURCES ... LINK ...): a GoogleTest executable of the
# current folder, registered with CTest.
function(tonvale_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  tonvale_expose_folder(${name} PRIVATE)
  target_link_libraries(${name} PRIVATE ${ARG_LINK} GTest::gtest GTest::gtest_main tonvale_options)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "TONVALE_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
