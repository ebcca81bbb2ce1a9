# Starts the game as a player would on a fresh machine and checks that each wrong start fails
# at once with a clear message: cmake -DYATZY=... -DWORK=folder -P Launch.cmake

# launch(NAME STATUS STDERR_REGEX command...): runs with a time limit, so a hang fails too.
function(launch name expected_status expected_err)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out
        ERROR_VARIABLE err TIMEOUT 60)
    if(NOT status STREQUAL "${expected_status}")
        message(FATAL_ERROR "${name}: exit status '${status}', expected ${expected_status}\n${out}${err}")
    endif()
    if(NOT err MATCHES "${expected_err}")
        message(FATAL_ERROR "${name}: error output\n${err}\ndoes not match ${expected_err}")
    endif()
endfunction()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/home)
set(no_display ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
    --unset=SDL_VIDEODRIVER)

launch("window without a display" 1 "yatzy: .*display.*--headless --script"
    ${no_display} ${YATZY} --data-dir ${WORK}/data)
launch("unknown renderer" 2 "^yatzy: --renderer takes one of .*software.*, not 'vulkan'"
    ${YATZY} --renderer vulkan)
# CMake drops empty arguments, so a shell passes this one.
launch("empty data folder" 2 "^yatzy: --data-dir needs a folder"
    sh -c "\"$0\" --data-dir ''" ${YATZY})

# A script or command line that cannot be used is refused before the game touches anything.
launch("script is a folder" 2 "^yatzy: the script .* is a folder, not a file"
    ${YATZY} --headless --script ${WORK} --data-dir ${WORK}/untouched)
launch("option given twice" 2 "^yatzy: option --seed is given twice"
    ${YATZY} --headless --script ${WORK} --seed 1 --seed 2 --data-dir ${WORK}/untouched)
file(WRITE ${WORK}/long.txt "# a typo for 864 s\nwait 864000\n")
launch("step longer than a day" 2 "^long.txt:2: SECONDS must be at most 86400 \\(a day\\)"
    ${YATZY} --headless --script ${WORK}/long.txt --data-dir ${WORK}/untouched)
if(EXISTS ${WORK}/untouched)
    message(FATAL_ERROR "a refused start made its data folder")
endif()

# The figures run in a folder of their own, never in the player's.
launch("bench keeps out of the player's folder" 0 ""
    ${CMAKE_COMMAND} -E env HOME=${WORK}/home XDG_DATA_HOME=${WORK}/home/share
        --unset=YATZY_DATA_DIR SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
        ${YATZY} --bench --frames 10)
file(GLOB_RECURSE left LIST_DIRECTORIES true ${WORK}/home/*)
if(left)
    message(FATAL_ERROR "yatzy --bench wrote into the player's folder: ${left}")
endif()
message(STATUS "wrong starts fail at once")
