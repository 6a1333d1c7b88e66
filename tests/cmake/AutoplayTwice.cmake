# Autoplays three levels twice with one seed; both runs must print the same
# lines, outcome hashes included.
#   cmake -DEXE=... -DWORK=... -P AutoplayTwice.cmake
file(REMOVE_RECURSE ${WORK})
foreach(run 1 2)
  execute_process(COMMAND ${EXE} --headless --autoplay --levels 3 --seed 4 --quiet --data-dir ${WORK}/data-${run}
                  OUTPUT_VARIABLE out-${run} RESULT_VARIABLE rc)
  if(NOT (rc EQUAL 0 OR rc EQUAL 3))
    message(FATAL_ERROR "autoplay run ${run} exited with ${rc}:\n${out-${run}}")
  endif()
endforeach()
if(NOT out-1 STREQUAL out-2)
  message(FATAL_ERROR "two autoplay runs with one seed differ:\n${out-1}\n---\n${out-2}")
endif()
string(REGEX MATCHALL "hash [0-9a-f]+" hashes "${out-1}")
list(LENGTH hashes n)
if(NOT n EQUAL 3)
  message(FATAL_ERROR "expected three levels with their hashes:\n${out-1}")
endif()
