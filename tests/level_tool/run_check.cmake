# Runs "quillo-level check" on a copy of an assets folder with some files replaced or removed, and
# compares the exit code and the output with what is expected.
#
#   -DTOOL=<quillo-level> -DASSETS=<assets folder, or empty to check a missing one> -DWORK=<scratch folder>
#   -DOVERLAY=<folder whose files replace those of the copy; its remove.txt lists files to delete>
#   -DFIXTURE=<file> -DTARGET=<path inside the copy that the file replaces>
#   -DEXPECT_CODE=<exit code> -DEXPECT_TEXT=<text the output must contain>

include("${CMAKE_CURRENT_LIST_DIR}/../support/AssetOverlay.cmake")

file(REMOVE_RECURSE "${WORK}")
if(ASSETS)
  file(COPY "${ASSETS}/" DESTINATION "${WORK}")
endif()
if(OVERLAY)
  apply_asset_overlay("${OVERLAY}" "${WORK}")
endif()
if(FIXTURE)
  configure_file("${FIXTURE}" "${WORK}/${TARGET}" COPYONLY)
endif()

execute_process(COMMAND "${TOOL}" check "${WORK}" RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(REMOVE_RECURSE "${WORK}")
message("${out}${err}")
if(NOT "${code}" STREQUAL "${EXPECT_CODE}")
  message(FATAL_ERROR "exit code ${code}, expected ${EXPECT_CODE}")
endif()
string(FIND "${out}" "${EXPECT_TEXT}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the output does not contain: ${EXPECT_TEXT}")
endif()
