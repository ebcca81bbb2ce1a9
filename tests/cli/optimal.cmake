# The solver through the tool: the expected scores of optimal play, solved into a fresh data
# folder and then read back from it, its answers to positions, its games and its refusals.
# Run with: cmake -DCLI=path/to/yatzy-cli -DDATA=scratch/folder -P optimal.cmake

function(expect_run name expected_status expected_out expected_err)
    set(cmd ${ARGN})
    set(input_args)
    list(FIND cmd INPUT_FILE at)
    if(at GREATER -1)
        math(EXPR file_at "${at} + 1")
        list(GET cmd ${file_at} input)
        list(REMOVE_AT cmd ${file_at} ${at})
        set(input_args INPUT_FILE ${input})
    endif()
    execute_process(COMMAND ${cmd} ${input_args} RESULT_VARIABLE status OUTPUT_VARIABLE out
        ERROR_VARIABLE err)
    if(NOT status EQUAL expected_status)
        message(FATAL_ERROR "${name}: exit status ${status}, expected ${expected_status}\n${out}${err}")
    endif()
    if(NOT out MATCHES "${expected_out}")
        message(FATAL_ERROR "${name}: output\n${out}\ndoes not match ${expected_out}")
    endif()
    if(NOT err MATCHES "${expected_err}")
        message(FATAL_ERROR "${name}: error output\n${err}\ndoes not match ${expected_err}")
    endif()
endfunction()

file(REMOVE_RECURSE ${DATA})
set(D --data-dir ${DATA})
set(tmp ${DATA}-input.txt)

# The figures, solved and then loaded: 254.5896 is the published optimum of the American
# sheet's standard rules.
foreach(pass solved loaded)
    expect_run("standard ${pass}" 0 "^{\"variant\":\"yahtzee\",\"rules\":\"standard\",\"expectedScore\":254\\.5896[0-9]*,"
        "^$" ${CLI} optimal --variant yahtzee --rules standard ${D})
    expect_run("yahtzee ${pass}" 0 "\"rules\":\"game\",\"expectedScore\":249\\.265[0-9]*," "^$"
        ${CLI} optimal --variant yahtzee ${D})
    expect_run("yatzy ${pass}" 0 "\"rules\":\"game\",\"expectedScore\":251\\.939[0-9]*," "^$"
        ${CLI} optimal --variant yatzy ${D})
endforeach()
# A damaged cache is solved again.
file(WRITE ${DATA}/optimal-yahtzee-game.bin "not a table")
expect_run("damaged cache" 0 "\"expectedScore\":249\\.265" "^$" ${CLI} optimal --variant yahtzee ${D})

# Only Chance open, a scratched Yatzy: five sixes score 30 and the extra-Yatzy bonus 25.
file(WRITE ${tmp} "{\"dice\":[6,6,6,6,6],\"recorded\":{\"Ones\":0,\"Twos\":0,\"Threes\":0,\"Fours\":0,\"Fives\":0,\"Sixes\":0,\"OnePair\":0,\"TwoPairs\":0,\"ThreeOfAKind\":0,\"FourOfAKind\":0,\"SmallStraight\":0,\"LargeStraight\":0,\"FullHouse\":0,\"Yatzy\":0}}\n")
expect_run("query last entry" 0 "^{\"Best\":{\"Category\":\"Chance\",\"Value\":55\\.0},\"Actions\":\\[{\"Category\":\"Chance\",\"Value\":55\\.0}\\]}\n$" "^$"
    ${CLI} optimal query --variant yatzy ${D} INPUT_FILE ${tmp})
# Standard rules, only the full house open: five sixes over a 50 and a recorded Sixes are a
# joker (25) and a bonus of 100.
file(WRITE ${tmp} "{\"dice\":[6,6,6,6,6],\"recorded\":{\"Ones\":0,\"Twos\":0,\"Threes\":0,\"Fours\":0,\"Fives\":0,\"Sixes\":30,\"ThreeOfAKind\":0,\"FourOfAKind\":0,\"SmallStraight\":0,\"LargeStraight\":0,\"Chance\":5,\"Yatzy\":50}}\n")
expect_run("query joker" 0 "^{\"Best\":{\"Category\":\"FullHouse\",\"Value\":210\\.0}," "^$"
    ${CLI} optimal query --variant yahtzee --rules standard ${D} INPUT_FILE ${tmp})
# The first roll of a game: the best is listed first, holds by cup positions.
file(WRITE ${tmp} "{\"dice\":[6,6,1,2,6],\"rollsLeft\":2}\n")
expect_run("query first roll" 0 "^{\"Best\":{\"Hold\":\\[0,1,4\\],\"Value\":([0-9.]+)},\"Actions\":\\[{\"Hold\":\\[0,1,4\\],\"Value\":[0-9.]+},.*{\"Category\":\"Chance\",\"Value\":[0-9.]+}.*\\]}\n$" "^$"
    ${CLI} optimal query --variant yatzy ${D} INPUT_FILE ${tmp})
file(WRITE ${tmp} "{\"dice\":[1,2,3,4,5],\"recorded\":{\"Ones\":7}}\n")
expect_run("query impossible value" 2 "^$" "^yatzy-cli: line 1: no five dice score 7 in 'Ones'\n$"
    ${CLI} optimal query --variant yatzy ${D} INPUT_FILE ${tmp})

expect_run("simulate --optimal" 0 "^{\"variant\":\"yahtzee\",\"policy\":\"optimal\",\"games\":300,\"seed\":4,\"mean\":[0-9.]+,.*\"expectedScore\":249\\.265[0-9]*,\"gamesPerSecond\":[0-9.]+}\n$" "^$"
    ${CLI} simulate --optimal --variant yahtzee --games 300 --seed 4 ${D})
expect_run("simulate --loss" 0 "\"optimalMean\":251\\.939[0-9]*,\"decisions\":[0-9]+,\"meanLossPerDecision\":[0-9.]+,\"meanLossPerGame\":[0-9.]+}\n$" "^$"
    ${CLI} simulate --variant yatzy --games 100 --loss ${D})

foreach(case
        "unknown rules|unknown rules 'house' \\(game or standard\\)|optimal;--variant;yahtzee;--rules;house"
        "standard yatzy|the standard rules are the American sheet's: use --variant yahtzee|optimal;--variant;yatzy;--rules;standard"
        "no variant|missing --variant yatzy.yahtzee|optimal;query"
        "stray word|unexpected argument 'now'|optimal;now;--variant;yatzy"
        "optimal without games|missing --games N|simulate;--optimal;--variant;yatzy"
        "data dir without loss|--data-dir is only for --loss|simulate;--variant;yatzy;--games;3;--data-dir;x")
    string(REPLACE "|" ";" parts "${case}")
    list(GET parts 0 what)
    list(GET parts 1 message)
    list(SUBLIST parts 2 -1 words)
    expect_run("${what}" 2 "^$" "^yatzy-cli: ${message}\n$" ${CLI} ${words})
endforeach()
