# Converts the font again and fails unless the bytes equal the build's.
#   -DTOOL=... -DFONT=... -DCODES=... -DEXPECTED=... -DSCRATCH=...
execute_process(COMMAND ${TOOL} ${FONT} ${SCRATCH} ${CODES} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the conversion failed with status ${status}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SCRATCH} ${EXPECTED} RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
  message(FATAL_ERROR "${SCRATCH} differs from ${EXPECTED}")
endif()
