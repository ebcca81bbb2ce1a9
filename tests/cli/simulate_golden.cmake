# Pins whole simulated seasons: the same seed must keep giving exactly these games, so any
# change to the bot, the dice or the scoring that alters one decision shows here.
# Run with: cmake -DCLI=path/to/yatzy-cli -P simulate_golden.cmake

function(expect_season variant seed games expected)
    execute_process(COMMAND ${CLI} simulate --variant ${variant} --games ${games} --seed ${seed}
        RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${variant} seed ${seed}: exit status ${status}\n${out}${err}")
    endif()
    # Games per second is the one figure that may differ from run to run.
    string(REGEX REPLACE ",\"gamesPerSecond\":[^,}]*" "" out "${out}")
    string(STRIP "${out}" out)
    if(NOT out STREQUAL expected)
        message(FATAL_ERROR "${variant} seed ${seed} played other games:\n${out}\nexpected\n${expected}")
    endif()
endfunction()

expect_season(yatzy 2026 1000
    [[{"variant":"yatzy","games":1000,"seed":2026,"mean":209.592,"stddev":44.81026150336544,"min":116,"max":360,"upperBonusRate":0.325,"yatzyRate":0.343}]])
expect_season(yahtzee 2026 1000
    [[{"variant":"yahtzee","games":1000,"seed":2026,"mean":219.98,"stddev":39.8357327031901,"min":127,"max":343,"upperBonusRate":0.176,"yatzyRate":0.323}]])
