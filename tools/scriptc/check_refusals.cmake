# kestrane-scriptc reports a syntax error against the file it read (not the
# chunk name) and an unreadable input, each with a message and status 1.
#   -DSCRIPTC=path -DSCRATCH=dir
include(${CMAKE_CURRENT_LIST_DIR}/../shared/expect_run.cmake)
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH}/folder)
file(WRITE ${SCRATCH}/broken.lua "local a = 1\nx = = 2\n")
file(WRITE ${SCRATCH}/good.lua "return 1\n")
set(out ${SCRATCH}/out.chunk)

expect_run(1 "kestrane-scriptc: ${SCRATCH}/broken.lua:2: unexpected symbol near `='"
           ${SCRIPTC} ${SCRATCH}/broken.lua ${out} =builtin_chunk)
expect_run(1 "cannot read ${SCRATCH}/folder" ${SCRIPTC} ${SCRATCH}/folder ${out} =chunk)
expect_run(1 "cannot read ${SCRATCH}/missing.lua" ${SCRIPTC} ${SCRATCH}/missing.lua ${out} =chunk)
if(EXISTS ${out})
  message(FATAL_ERROR "a refused run wrote ${out}")
endif()
expect_run(0 "" ${SCRIPTC} ${SCRATCH}/good.lua ${out} =chunk)
if(NOT EXISTS ${out})
  message(FATAL_ERROR "no chunk written for a good script")
endif()
file(REMOVE_RECURSE ${SCRATCH})
