# Warnings as errors for our own targets, and the sanitizer switch.
add_library(tonvale_options INTERFACE)
target_compile_options(tonvale_options INTERFACE -Wall -Wextra -Wpedantic -Werror)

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

# tonvale_add_library(name SOURCES ... LINK ...): a component library with our
# warning settings and its folder's parent on the include path, so that
# headers are included as "component/header.h".
function(tonvale_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LINK} PRIVATE tonvale_options)
endfunction()

# tonvale_add_test(name SOURCES ... LINK ...): a GoogleTest executable
# registered with CTest.
function(tonvale_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LINK} GTest::gtest GTest::gtest_main tonvale_options)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "TONVALE_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
