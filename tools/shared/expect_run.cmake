# expect_run(<status> <stderr fragment> <command...>): runs the command and
# stops the script unless it exits with <status> and its standard error
# holds the fragment (an empty fragment matches anything).
function(expect_run expected_status fragment)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status STREQUAL expected_status)
    message(FATAL_ERROR "${ARGN}\nexit status ${status}, expected ${expected_status}\nstderr: ${err}")
  endif()
  string(FIND "${err}" "${fragment}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${ARGN}\nstandard error lacks \"${fragment}\"\nstderr: ${err}")
  endif()
endfunction()

# split_case(<"left|right"> <left var> <right var>): the two halves of a
# table entry written as "left|right".
function(split_case entry left_var right_var)
  string(FIND "${entry}" "|" bar)
  string(SUBSTRING "${entry}" 0 ${bar} left)
  math(EXPR bar "${bar} + 1")
  string(SUBSTRING "${entry}" ${bar} -1 right)
  set(${left_var} "${left}" PARENT_SCOPE)
  set(${right_var} "${right}" PARENT_SCOPE)
endfunction()
