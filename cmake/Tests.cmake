# GoogleTest, and tarnel_add_tests, which registers a test executable's tests with CTest.

if(CMAKE_CROSSCOMPILING)
  # Built from Debian's sources with the cross compiler.
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  # It names its targets GTest::gtest and GTest::gtest_main, as the installed package does.
  add_subdirectory(/usr/src/googletest/googletest ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
else()
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)

# tarnel_add_tests(TARGET [gtest_discover_tests options] [PROPERTIES name value...])
# Natively each test is a CTest test of its own. Under an emulator every start of a program
# costs a second or more, so the executable runs once with all its tests, given the time of
# all of them.
function(tarnel_add_tests target)
  if(NOT CMAKE_CROSSCOMPILING)
    gtest_discover_tests(${target} ${ARGN})
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 TESTS "NO_PRETTY_VALUES" "" "PROPERTIES")
  add_test(NAME ${target} COMMAND ${target})
  set(properties ${TESTS_PROPERTIES})
  list(FIND properties TIMEOUT timeout)
  if(timeout GREATER_EQUAL 0)
    math(EXPR value "${timeout} + 1")
    list(REMOVE_AT properties ${timeout} ${value})
  endif()
  set_tests_properties(${target} PROPERTIES ${properties} TIMEOUT 900)
endfunction()
