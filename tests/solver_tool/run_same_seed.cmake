# Generates a level twice with the same options into two folders and checks that every file matches.
#
#   -DTOOL=<quillo-level> -DASSETS=<assets folder> -DWORK=<scratch folder> -DARGS=<options, "|"-separated>

string(REPLACE "|" ";" ARGS "${ARGS}")
file(REMOVE_RECURSE "${WORK}")
foreach(run a b)
  execute_process(COMMAND "${TOOL}" generate ${ARGS} --out "${WORK}/${run}" "${ASSETS}"
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message("${out}${err}")
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "generate: exit code ${code}")
  endif()
endforeach()
file(GLOB produced RELATIVE "${WORK}/a" "${WORK}/a/*")
list(SORT produced)
if(NOT produced STREQUAL "config.json;map.json;solution.json;tutorial.json")
  message(FATAL_ERROR "generate wrote ${produced}")
endif()
foreach(name ${produced})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${WORK}/a/${name}" "${WORK}/b/${name}" RESULT_VARIABLE differ)
  if(differ)
    message(FATAL_ERROR "${name} differs between two runs with the same seed")
  endif()
endforeach()
# The reference solution it wrote wins its level.
execute_process(COMMAND "${TOOL}" replay "${WORK}/a/solution.json" --json --expect-win RESULT_VARIABLE code OUTPUT_VARIABLE out)
file(REMOVE_RECURSE "${WORK}")
if(NOT code EQUAL 0 OR NOT out MATCHES "\"stars\":3")
  message(FATAL_ERROR "the generated solution does not win with three stars: ${out}")
endif()
