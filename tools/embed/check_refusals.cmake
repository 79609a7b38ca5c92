# kestrane-embed refuses what would not build or cannot be read, with a
# message, exit status 1 and no output written; a good symbol is written.
#   -DEMBED=path -DSCRATCH=dir
include(${CMAKE_CURRENT_LIST_DIR}/../shared/expect_run.cmake)
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH}/folder)
file(WRITE ${SCRATCH}/input.txt "bytes")
set(out ${SCRATCH}/out.cpp)

foreach(case "1bad|is not a C++ identifier" "my-sym|is not a C++ identifier"
             "int|is a C++ keyword" "and_eq|is a C++ keyword")
  split_case("${case}" symbol message)
  expect_run(1 "the symbol \"${symbol}\" ${message}" ${EMBED} ${SCRATCH}/input.txt ${out} "${symbol}")
endforeach()
expect_run(1 "cannot read ${SCRATCH}/folder" ${EMBED} ${SCRATCH}/folder ${out} kFolder)
expect_run(1 "cannot read ${SCRATCH}/missing" ${EMBED} ${SCRATCH}/missing ${out} kMissing)
if(EXISTS ${out})
  message(FATAL_ERROR "a refused run wrote ${out}")
endif()
expect_run(1 "cannot write ${SCRATCH}/folder" ${EMBED} ${SCRATCH}/input.txt ${SCRATCH}/folder kGood)

expect_run(0 "" ${EMBED} ${SCRATCH}/input.txt ${out} _good_Symbol1)
file(READ ${out} source)
string(FIND "${source}" "const std::size_t _good_Symbol1_size = 5;" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the source lacks the symbol:\n${source}")
endif()
file(REMOVE_RECURSE ${SCRATCH})
