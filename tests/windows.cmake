# The Windows build's tests, run under Wine: GoogleTest built from Debian's sources for the
# target, the unit tests through CMake's cross-compiling emulator, and one Wine prefix per test
# run (wine.prefix makes it, wine.stop ends its server), which the tests use one at a time.
quorbel_require_file(/usr/src/googletest/CMakeLists.txt googletest "GoogleTest's sources")
quorbel_require_program(QUORBEL_WINE wine wine)
quorbel_require_file(/usr/lib/wine/wine64 wine64 "Wine's 64-bit loader")
# GoogleTest alone (no GoogleMock). (It names its libraries GTest::gtest and GTest::gtest_main,
# as Linux's package does.)
set(CMAKE_POLICY_DEFAULT_CMP0077 NEW)
set(BUILD_GMOCK OFF)
set(INSTALL_GTEST OFF)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# Its visibility attributes mean nothing on Windows.
target_compile_options(gtest PRIVATE -Wno-attributes)
target_compile_options(gtest_main PRIVATE -Wno-attributes)

set(QUORBEL_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
set(wine_script ${CMAKE_CURRENT_SOURCE_DIR}/console/win32/wine.sh)
set(CMAKE_CROSSCOMPILING_EMULATOR bash ${wine_script} run ${QUORBEL_WINE_PREFIX})

add_test(NAME wine.prefix COMMAND bash ${wine_script} create ${QUORBEL_WINE_PREFIX})
add_test(NAME wine.stop COMMAND bash ${wine_script} stop ${QUORBEL_WINE_PREFIX})
set_tests_properties(wine.prefix PROPERTIES FIXTURES_SETUP wine RESOURCE_LOCK wine TIMEOUT 180)
set_tests_properties(wine.stop PROPERTIES FIXTURES_CLEANUP wine RESOURCE_LOCK wine)

# Every test that runs a Windows program needs the prefix, and has it to itself.
# Called in the folder that made the tests.
function(quorbel_wine_tests)
  foreach(test ${ARGN})
    set_tests_properties(${test} PROPERTIES FIXTURES_REQUIRED wine RESOURCE_LOCK wine)
  endforeach()
endfunction()
