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
# the root itself is on no include path. Each component lays out the headers
# others may include in an include tree of its own under the build folder,
# one link a header:
#
#   build/include/<target>/public/   the headers its PUBLIC_HEADERS list names;
#                                    it and everything that links it see them
#   build/include/<target>/private/  every header of its folder, for its own
#                                    sources (and its tests, tonvale_see_inside)
#
# So a target that includes a header of a component it does not link, or a
# header a component keeps to itself, fails to build, and the include lines
# cannot contradict the dependencies. Every configure makes build/include
# anew, so a header dropped from a list, moved or removed leaves nothing
# behind; links to unchanged headers look unchanged to the build, which
# compares the headers they point to.
set(TONVALE_INCLUDE_TREES "${PROJECT_BINARY_DIR}/include")
file(REMOVE_RECURSE "${TONVALE_INCLUDE_TREES}")

# Links each header (relative to the current source folder) into `tree`,
# below the folder's path in the repository.
function(tonvale_link_headers tree)
  file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
  foreach(header IN LISTS ARGN)
    set(source "${CMAKE_CURRENT_SOURCE_DIR}/${header}")
    if(NOT EXISTS "${source}")
      message(FATAL_ERROR "${folder}/${header} is listed but does not exist")
    endif()
    set(link "${tree}/${folder}/${header}")
    get_filename_component(parent "${link}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    file(CREATE_LINK "${source}" "${link}" SYMBOLIC)
  endforeach()
endfunction()

# The headers of the current folder and of its sub-folders that have no
# CMakeLists.txt of their own (those are other components), relative to it.
function(tonvale_folder_headers result)
  file(GLOB_RECURSE headers LIST_DIRECTORIES false CONFIGURE_DEPENDS
       RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  set(own "")
  foreach(header IN LISTS headers)
    get_filename_component(folder "${header}" DIRECTORY)
    set(inner TRUE)
    while(folder)
      if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/CMakeLists.txt")
        set(inner FALSE)
      endif()
      get_filename_component(folder "${folder}" DIRECTORY)
    endwhile()
    if(inner)
      list(APPEND own "${header}")
    endif()
  endforeach()
  set(${result} ${own} PARENT_SCOPE)
endfunction()

# Lays out the trees of `target` and puts them on its include path: with
# PUBLIC, the public one (the headers named) for it and its dependents and
# the private one for itself; with PRIVATE (a program) only its own; with
# INTERFACE (a library of headers alone) its whole folder for its users.
function(tonvale_header_trees target scope)
  set(root "${TONVALE_INCLUDE_TREES}/${target}")
  tonvale_folder_headers(own)
  tonvale_link_headers("${root}/private" ${own})
  file(MAKE_DIRECTORY "${root}/private")
  if(scope STREQUAL "PUBLIC")
    tonvale_link_headers("${root}/public" ${ARGN})
    file(MAKE_DIRECTORY "${root}/public")
    target_include_directories(${target} PUBLIC "${root}/public" PRIVATE "${root}/private")
  else()
    target_include_directories(${target} ${scope} "${root}/private")
  endif()
endfunction()

# tonvale_see_inside(target component...): lets `target` (a component's
# tests, or a tool of the component) include every header of the
# components named, not only their public ones.
function(tonvale_see_inside target)
  foreach(component IN LISTS ARGN)
    if(NOT TARGET ${component})
      message(FATAL_ERROR "tonvale_see_inside: no component ${component}")
    endif()
    target_include_directories(${target} PRIVATE "${TONVALE_INCLUDE_TREES}/${component}/private")
  endforeach()
endfunction()

# tonvale_add_library(name SOURCES ... PUBLIC_HEADERS ... LINK ...
# [PRIVATE_LINK ...]): a component library of the current folder with our
# warning settings. PUBLIC_HEADERS names the headers (relative to the
# folder) that other components may include; LINK names the components and
# libraries those headers use, PRIVATE_LINK those only its sources use.
function(tonvale_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_HEADERS;LINK;PRIVATE_LINK" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  tonvale_header_trees(${name} PUBLIC ${ARG_PUBLIC_HEADERS})
  target_link_libraries(${name} PUBLIC ${ARG_LINK} PRIVATE ${ARG_PRIVATE_LINK} tonvale_options)
endfunction()

# tonvale_add_test_program(name SOURCES ... LINK ... [SEES_INSIDE ...]): a
# test executable of the current folder; SEES_INSIDE names the components
# whose inner headers it includes.
function(tonvale_add_test_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK;SEES_INSIDE" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  tonvale_header_trees(${name} PRIVATE)
  tonvale_see_inside(${name} ${ARG_SEES_INSIDE})
  target_link_libraries(${name} PRIVATE ${ARG_LINK} tonvale_options)
endfunction()

# tonvale_add_test(name SOURCES ... LINK ... [SEES_INSIDE ...] [LABELS ...]
# [TIMEOUT seconds]): a GoogleTest executable of the current folder,
# registered with CTest; LABELS mark its tests (`long` for those that take
# minutes and gigabytes).
function(tonvale_add_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LINK;SEES_INSIDE;LABELS" ${ARGN})
  tonvale_add_test_program(${name} SOURCES ${ARG_SOURCES} SEES_INSIDE ${ARG_SEES_INSIDE}
                           LINK ${ARG_LINK} GTest::gtest GTest::gtest_main)
  set(properties ENVIRONMENT "TONVALE_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  if(ARG_LABELS)
    list(APPEND properties LABELS "${ARG_LABELS}")
  endif()
  if(ARG_TIMEOUT)
    list(APPEND properties TIMEOUT ${ARG_TIMEOUT})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()
