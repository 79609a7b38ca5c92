# Shared helpers for the subsystem libraries, their tests, fuzz targets and
# benchmarks. Each subsystem folder globs its own sources so that new files
# need no edit here.

set(KESTRANE_WARNINGS -Wall -Wextra)
set(KESTRANE_ASSETS_DIR "${PROJECT_SOURCE_DIR}/assets")

if(KESTRANE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(KESTRANE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "KESTRANE_FUZZ needs clang (configure with CXX=clang++ CC=clang)")
  endif()
  # Instrument everything for coverage; only the fuzz executables link the fuzzer main.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(KESTRANE_TESTS OR KESTRANE_FUZZ)
  find_package(GTest REQUIRED)
  include(GoogleTest)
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
  target_compile_options(${name} PRIVATE ${KESTRANE_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# kestrane_tests(<name> [DEPS ...])
# GoogleTest executables registered with CTest: every .cpp directly in
# ./tests makes <name>, and every subfolder ./tests/<sub> with .cpp files
# makes <name>_<sub>, so that groups of tests build and fail apart.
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
    if(NOT srcs)
      continue()
    endif()
    add_executable(${exe} ${srcs})
    target_compile_options(${exe} PRIVATE ${KESTRANE_WARNINGS})
    target_link_libraries(${exe} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
    target_compile_definitions(${exe} PRIVATE
      KESTRANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
      KESTRANE_BINARY_DIR="${PROJECT_BINARY_DIR}"
      KESTRANE_TEST_DATA="${dir}/data")
    gtest_discover_tests(${exe} DISCOVERY_TIMEOUT 120
      PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy;KESTRANE_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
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
    target_compile_options(fuzz_${stem} PRIVATE ${KESTRANE_WARNINGS})
    target_link_options(fuzz_${stem} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(fuzz_${stem} PRIVATE ${ARG_DEPS})
  endforeach()
endfunction()
