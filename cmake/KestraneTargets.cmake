# Shared helpers for the subsystem libraries, their tests, fuzz targets and
# benchmarks. Each subsystem folder globs its own sources so that new files
# need no edit here.
include_guard(GLOBAL)

set(KESTRANE_WARNINGS -Wall -Wextra)
set(KESTRANE_ASSETS_DIR "${PROJECT_SOURCE_DIR}/assets")

# One sanitizer build serves both the tests and the fuzz targets. With
# KESTRANE_FUZZ the libraries and fuzz targets are instrumented for coverage
# and optimised a little for the fuzzers' speed (KESTRANE_FUZZ_OPTIONS); the
# tests' own code, the larger part of the build, keeps the build type's flags.
# Only the fuzz executables link the fuzzer's main.
set(KESTRANE_FUZZ_OPTIONS)
if(KESTRANE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "KESTRANE_FUZZ needs clang (configure with CXX=clang++ CC=clang)")
  endif()
  set(KESTRANE_SANITIZE ON)
  set(KESTRANE_FUZZ_OPTIONS -fsanitize=fuzzer-no-link -O1)
endif()
if(KESTRANE_SANITIZE)
  # Undefined behaviour stops the program, so that a test or fuzz run fails on it.
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# ThreadSanitizer cannot share a process with AddressSanitizer, so it has a
# build of its own that makes only the test executables listed here (those
# that run threads together) and the libraries under them.
set(KESTRANE_TSAN_TESTS sound_tests_threads)
if(KESTRANE_TSAN)
  if(KESTRANE_SANITIZE)
    message(FATAL_ERROR "KESTRANE_TSAN excludes KESTRANE_SANITIZE and KESTRANE_FUZZ: use a build folder of its own")
  endif()
  add_compile_options(-fsanitize=thread)
  add_link_options(-fsanitize=thread)
endif()

if(KESTRANE_TESTS)
  find_package(GTest REQUIRED)
endif()
# A sanitized process costs a good part of a second to start and check for
# leaks, more than most tests take, so CTest runs each test executable as a
# few shares of its tests (GoogleTest's sharding) rather than one process per
# test. Run one test with <executable> --gtest_filter=Suite.Name.
set(KESTRANE_TEST_SHARDS 4 CACHE STRING "CTest entries per GoogleTest executable")

# Every CTest entry has a time limit, so that a test that hangs fails with
# its name instead of holding the whole run: CTest then kills the test with
# the processes under it (a program a test starts also dies with the test,
# engine/platform/tests/support/child_process.h). The default is three times the
# slowest entries' run on two loaded cores under the sanitizers (the
# whole-game shares, about five minutes). add_test is wrapped here so that
# every entry of every folder gets it; an entry that sets its own TIMEOUT
# afterwards keeps that.
set(KESTRANE_TEST_TIMEOUT 900 CACHE STRING "Seconds a CTest entry may run before it fails")
function(add_test)
  _add_test(${ARGV})
  if(ARGV0 STREQUAL "NAME")
    set_tests_properties(${ARGV1} PROPERTIES TIMEOUT ${KESTRANE_TEST_TIMEOUT})
  endif()
endfunction()

# GoogleTest and the standard headers most tests use, compiled once into a
# header that every test executable reuses: parsing and instantiating them
# took a good part of each test unit's compile time. Off when a compiler
# launcher (ccache) is set, as ccache does not cache units that use one; in
# the ThreadSanitizer build, whose one test executable would not repay it;
# and with GCC, whose precompiled header loses the standard headers' standing
# as system headers, so that their inlined code warns in every test unit.
if(KESTRANE_TESTS AND NOT CMAKE_CXX_COMPILER_LAUNCHER AND NOT KESTRANE_TSAN AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  add_library(kestrane_test_pch OBJECT ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  target_compile_options(kestrane_test_pch PRIVATE ${KESTRANE_WARNINGS})
  target_link_libraries(kestrane_test_pch PRIVATE GTest::gtest)
  target_precompile_headers(kestrane_test_pch PRIVATE
    <gtest/gtest.h> <algorithm> <cstring> <filesystem> <fstream> <functional> <map> <memory> <set> <sstream>
    <string> <vector>)
endif()

# kestrane_library(<name> <dir> [DEPS ...])
# A static library of every .cpp directly in <dir>; headers are included by
# their path below the project root ("game/rules/district.h").
function(kestrane_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  if(NOT srcs)
    set(srcs ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
  target_compile_options(${name} PRIVATE ${KESTRANE_WARNINGS} ${KESTRANE_FUZZ_OPTIONS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# kestrane_tests(<name> [DEPS ...])
# GoogleTest executables registered with CTest: every .cpp directly in
# ./tests makes <name>, and every subfolder ./tests/<sub> with .cpp files
# makes <name>_<sub>, so that groups of tests build and fail apart. CTest
# names the shares <exe>.1 to <exe>.N.
function(kestrane_tests name)
  if(NOT KESTRANE_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  set(groups "${name}|${CMAKE_CURRENT_SOURCE_DIR}/tests")
  file(GLOB subdirs LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*)
  foreach(sub ${subdirs})
    if(IS_DIRECTORY ${sub})
      get_filename_component(subname ${sub} NAME)
      list(APPEND groups "${name}_${subname}|${sub}")
    endif()
  endforeach()
  foreach(group ${groups})
    string(REPLACE "|" ";" parts "${group}")
    list(GET parts 0 exe)
    list(GET parts 1 dir)
    file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
    if(NOT srcs OR (KESTRANE_TSAN AND NOT exe IN_LIST KESTRANE_TSAN_TESTS))
      continue()
    endif()
    add_executable(${exe} ${srcs} ${PROJECT_SOURCE_DIR}/cmake/leak_suppressions.cpp)
    target_compile_options(${exe} PRIVATE ${KESTRANE_WARNINGS})
    target_link_libraries(${exe} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
    if(TARGET kestrane_test_pch)
      target_precompile_headers(${exe} REUSE_FROM kestrane_test_pch)
    endif()
    target_compile_definitions(${exe} PRIVATE
      KESTRANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
      KESTRANE_BINARY_DIR="${PROJECT_BINARY_DIR}"
      KESTRANE_TEST_DATA="${dir}/data")
    foreach(shard RANGE 1 ${KESTRANE_TEST_SHARDS})
      math(EXPR index "${shard} - 1")
      add_test(NAME ${exe}.${shard} COMMAND ${exe})
      set_tests_properties(${exe}.${shard} PROPERTIES ENVIRONMENT
        "GTEST_TOTAL_SHARDS=${KESTRANE_TEST_SHARDS};GTEST_SHARD_INDEX=${index};SDL_AUDIODRIVER=dummy;KESTRANE_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
    endforeach()
  endforeach()
endfunction()

# kestrane_fuzzers([DEPS ...])
# Every .cpp in ./fuzz is one libFuzzer target named fuzz_<file>; its seed
# inputs, when any, lie in ./fuzz/corpus/<file>/ (scripts/test.sh runs them).
function(kestrane_fuzzers)
  if(NOT KESTRANE_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/*.cpp)
  foreach(src ${srcs})
    get_filename_component(stem ${src} NAME_WE)
    add_executable(fuzz_${stem} ${src})
    target_compile_options(fuzz_${stem} PRIVATE ${KESTRANE_WARNINGS} ${KESTRANE_FUZZ_OPTIONS})
    target_link_options(fuzz_${stem} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(fuzz_${stem} PRIVATE ${ARG_DEPS})
  endforeach()
endfunction()
