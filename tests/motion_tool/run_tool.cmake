# Runs quillo-level and checks its exit code and output.
#
#   -DTOOL=<quillo-level> -DARGS=<arguments, separated by "|"> -DEXPECT_CODE=<exit code>
#   -DEXPECT_TEXT=<text the output must contain (standard output and error together)>
#   -DERROR_LINE=ON: standard error must be exactly one line and standard output empty
#   For validate on a changed copy of an assets folder: -DASSETS=<folder> -DWORK=<scratch folder>
#   -DOVERLAY=<folder whose files replace those of the copy; its remove.txt lists files to delete>; the
#   copy is passed as the last argument.

include("${CMAKE_CURRENT_LIST_DIR}/../support/AssetOverlay.cmake")

string(REPLACE "|" ";" ARGS "${ARGS}")

if(ASSETS)
  file(REMOVE_RECURSE "${WORK}")
  file(COPY "${ASSETS}/" DESTINATION "${WORK}")
  if(OVERLAY)
    apply_asset_overlay("${OVERLAY}" "${WORK}")
  endif()
  list(APPEND ARGS "${WORK}")
endif()

execute_process(COMMAND "${TOOL}" ${ARGS} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(ASSETS)
  file(REMOVE_RECURSE "${WORK}")
endif()
message("${out}${err}")
if(NOT "${code}" STREQUAL "${EXPECT_CODE}")
  message(FATAL_ERROR "exit code ${code}, expected ${EXPECT_CODE}")
endif()
string(FIND "${out}${err}" "${EXPECT_TEXT}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the output does not contain: ${EXPECT_TEXT}")
endif()
if(ERROR_LINE)
  string(REGEX MATCHALL "\n" breaks "${err}")
  list(LENGTH breaks lines)
  if(NOT lines EQUAL 1 OR NOT "${out}" STREQUAL "")
    message(FATAL_ERROR "expected one line on standard error and nothing on standard output")
  endif()
endif()
