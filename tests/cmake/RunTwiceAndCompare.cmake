# Runs the game headless twice with the same seed and pointer script and
# fails unless both runs end in the same state.
#   cmake -DEXE=... -DSCRIPT=... -DWORK=... -P RunTwiceAndCompare.cmake
foreach(run 1 2)
  execute_process(
    COMMAND ${EXE} --headless --scene Sandbox --frames 240 --seed 11 --quiet
            --pointer-script ${SCRIPT} --data-dir ${WORK}/data-${run} --dump-state ${WORK}/state-${run}.json
    RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "run ${run} exited with ${rc}")
  endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/state-1.json ${WORK}/state-2.json
                RESULT_VARIABLE differ)
if(differ)
  message(FATAL_ERROR "two runs with the same seed and inputs ended differently: ${WORK}/state-1.json vs state-2.json")
endif()
