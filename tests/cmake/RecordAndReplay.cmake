# Plays the sandbox in a window (real frame times) from a pointer script,
# recording it, then replays the recording headless and compares the end
# states. Needs a display; says "no display" and skips without one.
#   cmake -DEXE=... -DSCRIPT=... -DWORK=... -P RecordAndReplay.cmake
if(NOT DEFINED ENV{DISPLAY} OR "$ENV{DISPLAY}" STREQUAL "")
  message("no display: skipped")
  return()
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(
  COMMAND ${EXE} --scene Sandbox --frames 240 --seed 5 --quiet --pointer-script ${SCRIPT}
          --data-dir ${WORK}/data-window --record ${WORK}/recording.json --dump-state ${WORK}/window.json
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the window run exited with ${rc}")
endif()
execute_process(
  COMMAND ${EXE} --headless --scene Sandbox --frames 240 --seed 5 --quiet --pointer-script ${WORK}/recording.json
          --data-dir ${WORK}/data-replay --dump-state ${WORK}/replay.json
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the replay exited with ${rc}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/window.json ${WORK}/replay.json RESULT_VARIABLE differ)
if(differ)
  message(FATAL_ERROR "the replay ended differently from the recorded run: ${WORK}/window.json vs replay.json")
endif()
