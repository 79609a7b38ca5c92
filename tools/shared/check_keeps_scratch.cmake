# Runs "TOOL --check [MANIFEST] SCRATCH" on a scratch folder that already
# holds a user's files, and fails unless the check passes, those files are
# still there with their bytes, and the tool left nothing else behind.
#   -DTOOL=path -DSCRATCH=dir [-DMANIFEST=path]
file(REMOVE_RECURSE ${SCRATCH})
# Among them names the tools write into their own folder.
set(kept mine.txt assets/keep.png first/notes.txt)
foreach(name ${kept})
  file(WRITE ${SCRATCH}/${name} "a user's ${name}\n")
endforeach()

execute_process(COMMAND ${TOOL} --check ${MANIFEST} ${SCRATCH}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "exit status ${status}\nstdout: ${out}\nstderr: ${err}")
endif()

foreach(name ${kept})
  if(NOT EXISTS ${SCRATCH}/${name})
    message(FATAL_ERROR "the check removed ${SCRATCH}/${name}")
  endif()
  file(READ ${SCRATCH}/${name} bytes)
  if(NOT bytes STREQUAL "a user's ${name}\n")
    message(FATAL_ERROR "the check changed ${SCRATCH}/${name}")
  endif()
endforeach()
file(GLOB_RECURSE left RELATIVE ${SCRATCH} ${SCRATCH}/*)
list(SORT left)
set(expected ${kept})
list(SORT expected)
if(NOT left STREQUAL expected)
  message(FATAL_ERROR "the check left behind: ${left}")
endif()
file(REMOVE_RECURSE ${SCRATCH})
