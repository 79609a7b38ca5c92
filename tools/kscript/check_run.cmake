# Runs kscript on one script and checks its exit status, that standard
# error holds a fragment, and that standard output matches a file.
#   -DKSCRIPT=... -DSCRIPT=... -DEXPECT_STATUS=N
#   [-DEXPECT_STDERR=fragment] [-DEXPECT_STDOUT_FILE=path]
execute_process(COMMAND ${KSCRIPT} ${SCRIPT}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
if(NOT status EQUAL EXPECT_STATUS)
  message(FATAL_ERROR "exit status ${status}, expected ${EXPECT_STATUS}\nstdout: ${out}\nstderr: ${err}")
endif()
if(DEFINED EXPECT_STDERR)
  string(FIND "${err}" "${EXPECT_STDERR}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "standard error lacks \"${EXPECT_STDERR}\"\nstderr: ${err}")
  endif()
endif()
if(DEFINED EXPECT_STDOUT_FILE)
  file(READ ${EXPECT_STDOUT_FILE} expected)
  if(NOT out STREQUAL expected)
    message(FATAL_ERROR "standard output differs\ngot:\n${out}\nexpected:\n${expected}")
  endif()
endif()
