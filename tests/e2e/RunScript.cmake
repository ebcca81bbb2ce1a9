# Runs one scripted game against fresh data (or, with KEEP_DATA, on what an earlier run left):
# cmake -DYATZY=... -DSCRIPT=... -DSHOTS=... -DDATA=... [-DKEEP_DATA=ON]
# [-DEXPECT_EXIT=N -DEXPECT_ERROR=text] [-DCLI=yatzy-cli -DSAVED=a.b=v|c.d=w] -P RunScript.cmake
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

# What the run left on disk, read back by the tool as a player's next start would find it.
if(DEFINED SAVED)
    execute_process(COMMAND ${CLI} save dump --data-dir ${DATA}
        RESULT_VARIABLE dumped OUTPUT_VARIABLE dump ERROR_VARIABLE dumpErr)
    if(NOT dumped EQUAL 0)
        message(FATAL_ERROR "yatzy-cli save dump failed: ${dumpErr}")
    endif()
    string(REPLACE "|" ";" checks "${SAVED}")
    foreach(check IN LISTS checks)
        string(REGEX MATCH "^([^=]+)=(.*)$" _ "${check}")
        set(path "${CMAKE_MATCH_1}")
        set(want "${CMAKE_MATCH_2}")
        string(REPLACE "." ";" keys "${path}")
        string(JSON got ERROR_VARIABLE jsonErr GET "${dump}" ${keys})
        if(jsonErr)
            message(FATAL_ERROR "the saved records have no ${path}: ${jsonErr}")
        endif()
        if(got STREQUAL "ON")
            set(got true)
        elseif(got STREQUAL "OFF")
            set(got false)
        endif()
        if(NOT got STREQUAL want)
            message(FATAL_ERROR "saved ${path} is ${got}, expected ${want}")
        endif()
    endforeach()
endif()
