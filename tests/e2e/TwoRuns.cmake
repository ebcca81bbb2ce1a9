# Two scripted runs on one data folder, the second a restart of the first:
# cmake -DYATZY=... -DSCRIPT=... -DSCRIPT2=... -DSHOTS=... -DDATA=... [-DARGS=...] -P TwoRuns.cmake
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
separate_arguments(args UNIX_COMMAND "${ARGS}")
foreach(script IN ITEMS ${SCRIPT} ${SCRIPT2})
    execute_process(
        COMMAND ${YATZY} --headless --script ${script} --screenshots ${SHOTS} --data-dir ${DATA}
            ${args}
        RESULT_VARIABLE result
        OUTPUT_VARIABLE out
        ERROR_VARIABLE err)
    message("${out}${err}")
    if(NOT result STREQUAL "0")
        message(FATAL_ERROR "yatzy exited with ${result} running ${script}")
    endif()
endforeach()
