# The components of the Windows build and their tests, lowest layer first.
# The tests run under Wine: CMAKE_CROSSCOMPILING_EMULATOR (the windows
# preset sets scripts/wine-run.sh) starts every test program, and the tests
# are listed when CTest runs rather than at build time, so building needs no
# Wine.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)

add_subdirectory(common)
add_subdirectory(registry)
add_subdirectory(tests/common)
add_subdirectory(tests/registry)
