# Runs one scripted game against fresh data (or, with KEEP_DATA, on what an earlier run left):
# cmake -DYATZY=... -DSCRIPT=... -DSHOTS=... -DDATA=... [-DKEEP_DATA=ON]
# [-DEXPECT_EXIT=N -DEXPECT_ERROR=text] -P RunScript.cmake
if(NOT KEEP_DATA)
    file(REMOVE_RECURSE ${DATA})
endif()
file(MAKE_DIRECTORY ${DATA})
if(NOT DEFINED EXPECT_EXIT)
    set(EXPECT_EXIT 0)
endif()
separate_arguments(args UNIX_COMMAND "${ARGS}")
execute_process(
    COMMAND ${YATZY} --headless --script ${SCRIPT} --screenshots ${SHOTS} --data-dir ${DATA}
        ${args}
    RESULT_VARIABLE result
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
message("${out}${err}")
if(NOT result STREQUAL "${EXPECT_EXIT}")
    message(FATAL_ERROR "yatzy exited with ${result}, expected ${EXPECT_EXIT}")
endif()
if(DEFINED EXPECT_ERROR AND NOT err MATCHES "${EXPECT_ERROR}")
    message(FATAL_ERROR "stderr lacks '${EXPECT_ERROR}'")
endif()
