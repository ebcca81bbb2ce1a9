# Drives yatzy-cli as a designer would and checks its answers and its refusals.
# Run with: cmake -DCLI=path/to/yatzy-cli -P cli_smoke.cmake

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
    set(LAST_OUT "${out}" PARENT_SCOPE)
endfunction()

set(tmp ${CMAKE_CURRENT_BINARY_DIR}/cli_smoke_input.txt)

expect_run("score yatzy" 0 "^{\"Ones\":0,\"Twos\":0,\"Threes\":0,\"Fours\":0,\"Fives\":10,\"Sixes\":18,\"OnePair\":12,\"TwoPairs\":22,\"ThreeOfAKind\":18,\"FourOfAKind\":0,\"SmallStraight\":0,\"LargeStraight\":0,\"FullHouse\":28,\"Chance\":28,\"Yatzy\":0}\n$" "^$"
    ${CLI} score --variant yatzy 6 6 6 5 5)
expect_run("score yahtzee has 13 categories" 0 "\"FullHouse\":25" "^$" ${CLI} score --variant yahtzee 6 6 6 5 5)

file(WRITE ${tmp} "1 2 3 4 5\n\n2 3 4 5 6\n")
expect_run("score stream" 0 "\"SmallStraight\":15.*\n.*\"LargeStraight\":20" "^$"
    ${CLI} score --variant yatzy INPUT_FILE ${tmp})

file(WRITE ${tmp} "{\"dice\":[6,6,6,2,1],\"rollsLeft\":0,\"recorded\":{\"Ones\":3,\"Yatzy\":0}}\n{\"dice\":[6,5,4,2,1],\"rollsLeft\":2}\n")
expect_run("decide" 0 "^{\"Type\":\"Pick\",\"Category\":\"ThreeOfAKind\",\"Value\":18}\n{\"Type\":\"Reroll\",\"Value\":13.825396825396826,\"Hold\":\\[0\\]}\n$" "^$"
    ${CLI} decide --variant yatzy INPUT_FILE ${tmp})

file(WRITE ${tmp} "{\"dice\":[1,2,3,4,5]}\n{\"dice\":[1,2,3,4,7]}\n")
expect_run("decide bad line" 2 "^{\"Type\":\"Pick\"" "^yatzy-cli: line 2: a die must be an integer 1..6\n$"
    ${CLI} decide --variant yatzy INPUT_FILE ${tmp})
file(WRITE ${tmp} "{\"dice\":[1,2,3,4,5],\"recorded\":{\"OnePair\":4}}\n")
expect_run("decide pairs on an American sheet" 2 "^$" "line 1: 'OnePair' is not a category of yahtzee"
    ${CLI} decide --variant yahtzee INPUT_FILE ${tmp})
# A refused line says what is wrong with it and where.
foreach(case
        "malformed|not json|not valid JSON: syntax error at byte 2 while parsing value - invalid literal"
        "trailing comma|{\"dice\":[1,2,3,4,5],}|not valid JSON: syntax error at byte 21 while parsing object key - unexpected '}'"
        "bare array|[1,2,3,4,5]|the top level must be an object, not array")
    string(REPLACE "|" ";" parts "${case}")
    list(GET parts 0 what)
    list(GET parts 1 line)
    list(GET parts 2 message)
    file(WRITE ${tmp} "${line}\n")
    expect_run("decide ${what}" 2 "^$" "^yatzy-cli: line 1: ${message}[^\n]*\n$"
        ${CLI} decide --variant yatzy INPUT_FILE ${tmp})
endforeach()

# A line nested 100,000 deep (175 KB) once overflowed the stack; depth is refused like any
# bad line, after the good line before it is answered.
string(REPEAT "[" 100000 open)
string(REPEAT "]" 75000 close)
file(WRITE ${tmp} "{\"dice\":[1,2,3,4,5]}\n{\"dice\":${open}${close}}\n")
expect_run("decide deep line" 2 "^{\"Type\":\"Pick\"[^\n]*\n$"
    "^yatzy-cli: line 2: nested deeper than 64 levels at byte 72\n$"
    ${CLI} decide --variant yatzy INPUT_FILE ${tmp})
expect_run("steer deep line" 2 "^{\"Chance\":[^\n]*\n$"
    "^yatzy-cli: line 2: nested deeper than 64 levels at byte 72\n$"
    ${CLI} steer --variant yatzy --mode Solo --diff Easy --level 1 --side player INPUT_FILE ${tmp})
# The longest line read is 1 MiB: one of exactly that is read (blank, so skipped), one byte more
# is refused without reading the rest of it.
string(REPEAT " " 1048576 longest)
string(REPEAT "1" 1048577 longer)
file(WRITE ${tmp} "${longest}\n1 2 3 4 5\n${longer}\n6 6 6 6 6\n")
expect_run("score over-long line" 2 "^{\"Ones\":1,[^\n]*\n$"
    "^yatzy-cli: line 3: too long \\(more than 1048576 bytes\\)\n$"
    ${CLI} score --variant yatzy INPUT_FILE ${tmp})

# Lines that would be answered wrongly if read loosely: a full sheet, a misspelt key, a key
# given twice (the reader would keep one copy and answer another position).
foreach(case
        "full sheet|{\"dice\":[1,2,3,4,5],\"recorded\":{\"Ones\":1,\"Twos\":2,\"Threes\":3,\"Fours\":4,\"Fives\":5,\"Sixes\":6,\"OnePair\":2,\"TwoPairs\":6,\"ThreeOfAKind\":3,\"FourOfAKind\":4,\"SmallStraight\":15,\"LargeStraight\":0,\"FullHouse\":0,\"Chance\":15,\"Yatzy\":0}}|every category is recorded"
        "misspelt key|{\"dice\":[6,6,6,2,1],\"rollLeft\":2}|unknown key \"rollLeft\""
        "duplicate key|{\"dice\":[6,6,6,2,1],\"rollsLeft\":0,\"rollsLeft\":2}|\"rollsLeft\" is given twice"
        "duplicate category|{\"dice\":[6,6,6,2,1],\"recorded\":{\"Ones\":1,\"Ones\":2}}|\"Ones\" is given twice")
    string(REPLACE "|" ";" parts "${case}")
    list(GET parts 0 what)
    list(GET parts 1 line)
    list(GET parts 2 message)
    file(WRITE ${tmp} "${line}\n")
    expect_run("decide refuses a ${what}" 2 "^$" "^yatzy-cli: line 1: ${message}"
        ${CLI} decide --variant yatzy INPUT_FILE ${tmp})
endforeach()

# Options: --name=value, help for the tool and each command, no silent repeats.
expect_run("option with =" 0 "\"FullHouse\":28" "^$" ${CLI} score --variant=yatzy 6 6 6 5 5)
expect_run("repeated option" 2 "^$" "^yatzy-cli: option --variant is given twice"
    ${CLI} score --variant yatzy --variant yahtzee 6 6 6 5 5)
expect_run("repeated option with =" 2 "^$" "option --games is given twice"
    ${CLI} simulate --variant yatzy --games=3 --games 4)
foreach(command score decide simulate steer save optimal)
    expect_run("${command} --help" 0 "^usage: yatzy-cli ${command}" "^$" ${CLI} ${command} --help)
endforeach()
expect_run("--help" 0 "^usage: yatzy-cli score.*COMMAND --help" "^$" ${CLI} --help)
expect_run("help decide" 0 "^usage: yatzy-cli decide.*rollsLeft" "^$" ${CLI} help decide)
expect_run("save dump --help" 0 "^usage: yatzy-cli save dump" "^$" ${CLI} save dump -h)

expect_run("no command" 2 "^$" "missing command" ${CLI})
expect_run("bad variant" 2 "^$" "^yatzy-cli: unknown variant 'poker'" ${CLI} score --variant poker 1 2 3 4 5)
expect_run("bad die" 2 "^$" "a die must be 1..6, got '9'" ${CLI} score --variant yatzy 1 2 3 4 9)
expect_run("four dice" 2 "^$" "expected five dice, got 4" ${CLI} score --variant yatzy 1 2 3 4)
expect_run("bad games" 2 "^$" "--games must be" ${CLI} simulate --variant yatzy --games -3)
expect_run("missing value" 2 "^$" "option --seed needs a value" ${CLI} simulate --variant yatzy --games 3 --seed)

expect_run("simulate" 0 "\"games\":200,\"seed\":9,\"mean\":" "^$" ${CLI} simulate --variant yahtzee --games 200 --seed 9)
string(REGEX REPLACE ",\"gamesPerSecond\".*" "" first "${LAST_OUT}")
expect_run("simulate again" 0 "\"games\":200" "^$" ${CLI} simulate --variant yahtzee --games 200 --seed 9)
string(REGEX REPLACE ",\"gamesPerSecond\".*" "" second "${LAST_OUT}")
if(NOT first STREQUAL second)
    message(FATAL_ERROR "the same seed gave different games:\n${first}\n${second}")
endif()
# Steered rolls: the chance, tickets and candidates of a position, and counted trials.
set(steer_args --variant yatzy --mode Multi --diff Normal --level 6 --side player)
file(WRITE ${tmp} "{\"dice\":[4,4,4,2,6],\"locked\":[true,true,true,false,false],\"recorded\":{\"TwoPairs\":10,\"OnePair\":8,\"ThreeOfAKind\":12,\"FourOfAKind\":16}}\n{\"dice\":[1,2,3,4,5],\"locked\":[true,true,true,true,true]}\n")
expect_run("steer" 0 "^{\"Chance\":8,\"Tickets\":{\"Yatzy\":2,\"FullHouse\":4},\"Candidates\":{\"Yatzy\":\\[\\[4,4\\]\\],\"FullHouse\":\\[\\[1,1\\],\\[2,2\\],\\[3,3\\],\\[5,5\\],\\[6,6\\]\\]},\"Results\":{\"none\":[0-9]+,\"44411\":[0-9]+,\"44422\":[0-9]+,\"44433\":[0-9]+,\"44444\":[0-9]+,\"44455\":[0-9]+,\"44466\":[0-9]+}}\n{\"Chance\":null,\"Tickets\":{},\"Candidates\":{},\"Results\":{\"none\":500}}\n$" "^$"
    ${CLI} steer ${steer_args} --trials 500 --seed 4 INPUT_FILE ${tmp})
set(first "${LAST_OUT}")
expect_run("steer again" 0 "Chance" "^$" ${CLI} steer ${steer_args} --trials 500 --seed 4 INPUT_FILE ${tmp})
if(NOT first STREQUAL LAST_OUT)
    message(FATAL_ERROR "the same seed gave different steered rolls:\n${first}\n${LAST_OUT}")
endif()
file(WRITE ${tmp} "{\"dice\":[1,2,3,4,5]}\n")
expect_run("steer, opponent at level 50, lucky" 0 "^{\"Chance\":4,.*\"Candidates\":{\"Yatzy\":\\[\\[[1-6],[1-6],[1-6],[1-6],[1-6]\\]\\],\"SmallStraight\"" "^$"
    ${CLI} steer --variant yahtzee --mode multi --diff normal --level 50 --lucky --side bot INPUT_FILE ${tmp})
foreach(case
        "unknown key|{\"dice\":[1,2,3,4,5],\"lock\":[]}|unknown key \"lock\""
        "short locks|{\"dice\":[1,2,3,4,5],\"locked\":[true]}|\"locked\" must be an array of five booleans"
        "pairs on an American sheet|{\"dice\":[1,2,3,4,5],\"recorded\":{\"TwoPairs\":8}}|'TwoPairs' is not a category of yahtzee")
    string(REPLACE "|" ";" parts "${case}")
    list(GET parts 0 what)
    list(GET parts 1 line)
    list(GET parts 2 message)
    file(WRITE ${tmp} "${line}\n")
    expect_run("steer refuses ${what}" 2 "^$" "^yatzy-cli: line 1: ${message}"
        ${CLI} steer --variant yahtzee --mode Solo --diff Easy --level 1 --side player INPUT_FILE ${tmp})
endforeach()
expect_run("steer without a side" 2 "^$" "^yatzy-cli: missing --side player\\|bot\n$"
    ${CLI} steer --variant yatzy --mode Solo --diff Easy --level 1)
expect_run("steer bad mode" 2 "^$" "unknown mode 'Rooms' \\(Solo or Multi\\)"
    ${CLI} steer --variant yatzy --mode Rooms --diff Easy --level 1 --side bot)
expect_run("steer bad level" 2 "^$" "--level must be a whole number from 1, got '0'"
    ${CLI} steer --variant yatzy --mode Solo --diff Easy --level 0 --side bot)
expect_run("a switch takes no value" 2 "^$" "option --lucky takes no value"
    ${CLI} steer ${steer_args} --lucky=yes)

# Whole matches against the computer, both sides steered.
expect_run("simulate --versus" 0 "^{\"variant\":\"yahtzee\",\"diff\":\"Hard\",\"level\":3,\"lucky\":true,\"games\":50,\"seed\":2,\"winRate\":[0-9.]+,\"tieRate\":[0-9.e-]+,\"lossRate\":[0-9.]+,\"playerMean\":[0-9.]+,\"botMean\":[0-9.]+,\"matchesPerSecond\":[0-9.]+}\n$" "^$"
    ${CLI} simulate --versus --variant yahtzee --diff Hard --level 3 --lucky --games 50 --seed 2)
string(REGEX REPLACE ",\"matchesPerSecond\".*" "" first "${LAST_OUT}")
expect_run("simulate --versus again" 0 "\"games\":50" "^$"
    ${CLI} simulate --games=50 --seed 2 --lucky --versus --variant yahtzee --diff Hard --level 3)
string(REGEX REPLACE ",\"matchesPerSecond\".*" "" second "${LAST_OUT}")
if(NOT first STREQUAL second)
    message(FATAL_ERROR "the same seed gave different matches:\n${first}\n${second}")
endif()
expect_run("simulate --versus --help" 0 "^usage: yatzy-cli simulate --versus" "^$" ${CLI} simulate --versus --help)
expect_run("simulate --versus without a difficulty" 2 "^$" "missing --diff"
    ${CLI} simulate --versus --variant yatzy --level 3 --games 5)
expect_run("a difficulty without --versus" 2 "^$" "unknown option --diff"
    ${CLI} simulate --variant yatzy --diff Hard --games 5)

set(data ${CMAKE_CURRENT_BINARY_DIR}/cli_smoke_data)
file(REMOVE_RECURSE ${data})
# Nothing to read is said, not shown as defaults: no folder, a file, a folder never saved to.
set(plain_file ${CMAKE_CURRENT_BINARY_DIR}/cli_smoke_plain_file)
file(WRITE ${plain_file} "not a folder")
set(fresh ${CMAKE_CURRENT_BINARY_DIR}/cli_smoke_fresh)
file(REMOVE_RECURSE ${fresh})
file(MAKE_DIRECTORY ${fresh}/Data)
file(WRITE ${fresh}/prefs.json "{}")
foreach(sub dump check)
    expect_run("save ${sub}, no folder" 1 "^$" "^yatzy-cli: there is no data folder at .*cli_smoke_data\n$"
        ${CLI} save ${sub} --data-dir ${data})
    expect_run("save ${sub}, a file" 1 "^$" "^yatzy-cli: .*cli_smoke_plain_file is not a folder\n$"
        ${CLI} save ${sub} --data-dir=${plain_file})
    expect_run("save ${sub}, fresh folder" 1 "^$" "^yatzy-cli: .*cli_smoke_fresh holds no save files"
        ${CLI} save ${sub} --data-dir ${fresh})
    expect_run("save ${sub}, empty --data-dir" 2 "^$" "^yatzy-cli: --data-dir needs a folder"
        ${CLI} save ${sub} --data-dir=)  # CMake drops an empty argument
endforeach()
if(EXISTS ${data})
    message(FATAL_ERROR "save dump wrote into ${data}")
endif()
file(WRITE ${data}/Data/jkdyrCs.dat "not a save file")
file(WRITE ${data}/prefs.json "{\"FirstTime\": 1}")
expect_run("save check, damaged player" 1 "\"file\":\"jkdyrCs.dat\",\"state\":\"damaged\""
    "yatzy-cli: jkdyrCs.dat \\(PlayerData\\) is damaged"
    ${CLI} save check --data-dir ${data})
# The store's own trace ("_playerData: False", "FixSaveGame") stays out: one line per file.
expect_run("save dump repairs" 0 "^{\"SettingsData\":.*\"Level\":1"
    "^yatzy-cli: hudo9y6.dat \\(SettingsData\\) is missing: shown with new values[^\n]*\nyatzy-cli: jkdyrCs.dat \\(PlayerData\\) is damaged \\([^\n]*\\): shown with new values[^\n]*\n(yatzy-cli: [a-zA-Z0-9]+.dat \\([A-Za-z]+\\) is missing[^\n]*\n)+$"
    ${CLI} save dump --data-dir ${data})
file(READ ${data}/Data/jkdyrCs.dat left)
if(NOT left STREQUAL "not a save file")
    message(FATAL_ERROR "save dump changed a save file")
endif()
# prefs.json is checked too, and a damaged one is read as empty preferences, not a crash (one
# nested 66,000 deep ended `save dump` and every start of the game with SIGSEGV).
string(REPEAT "[" 66000 open)
string(REPEAT "]" 66000 close)
foreach(case "deep|{\"x\": ${open}${close}}|nested deeper than 64 levels at byte 70"
             "cut short|{\"FirstTime\": 1,|not valid JSON: syntax error at byte 17 while parsing object key")
    string(REPLACE "|" ";" parts "${case}")
    list(GET parts 0 what)
    list(GET parts 1 prefs)
    list(GET parts 2 message)
    file(WRITE ${data}/prefs.json "${prefs}")
    expect_run("save check, ${what} prefs.json" 1
        "\"file\":\"prefs.json\",\"state\":\"damaged\",\"error\":\"${message}"
        "\nyatzy-cli: prefs.json is damaged \\(${message}[^\n]*\\): the game would set it aside and start with empty preferences\n$"
        ${CLI} save check --data-dir ${data})
    expect_run("save dump, ${what} prefs.json" 0 "^{\"SettingsData\":"
        "\nyatzy-cli: prefs.json is damaged \\(${message}[^\n]*\\): read as empty preferences, as the game would\n$"
        ${CLI} save dump --data-dir ${data})
    file(READ ${data}/prefs.json left)
    if(NOT left STREQUAL prefs)
        message(FATAL_ERROR "save dump changed prefs.json")
    endif()
endforeach()
file(WRITE ${data}/prefs.json "{\"FirstTime\": 1}")
expect_run("save check, readable prefs.json" 1 "\"file\":\"prefs.json\",\"state\":\"readable\",\"bytes\":16}"
    "" ${CLI} save check --data-dir ${data})
file(REMOVE ${data}/prefs.json)
expect_run("save check, no prefs.json" 1 "\"file\":\"prefs.json\",\"state\":\"missing\"}"
    "\nyatzy-cli: prefs.json is missing: the game would start with empty preferences\n$"
    ${CLI} save check --data-dir ${data})

expect_run("save bad subcommand" 2 "^$" "unknown save subcommand 'wipe'" ${CLI} save wipe)


# settle: the payouts of a match end, and the totals it refuses.
expect_run("settle a tie" 0 "^{\"Winner\":-1,\"Scores\":\\[250,250\\],\"Target\":0,\"Gold\":100,\"Xp\":10,\"Multiplier\":0.0,\"Events\":\\[{\"To\":\"primary\",\"Kind\":\"custom\",\"Name\":\"complete_multi_tie\"},{\"To\":\"secondary\",\"Kind\":\"progression\",\"Status\":\"Complete\",\"Levels\":\\[\"Game\",\"Multi\",\"Tie\"\\]},{\"To\":\"primary\",\"Kind\":\"earn\",\"Item\":\"EndGame\",\"Currency\":\"Gold\",\"Value\":100.0},{\"To\":\"secondary\",\"Kind\":\"resource\",\"Flow\":\"Source\",\"Currency\":\"Gold\",\"Amount\":100.0,\"ItemType\":\"General\",\"Id\":\"Gold\"}\\]}\n$" "^$"
    ${CLI} settle --mode Multi --bet 100 --player 250 --opponent 250)
expect_run("settle a solo target reached" 0 "\"Winner\":0,.*\"Target\":200,\"Gold\":150,\"Xp\":10,\"Multiplier\":1.5," "^$"
    ${CLI} settle --mode Solo --bet 100 --player 200 --target 200 --reward 1.5)
expect_run("settle a solo target missed" 0 "\"Winner\":1,.*\"Gold\":0,\"Xp\":5,.*complete_solo_lose\"}.*\\]}\n$" "^$"
    ${CLI} settle --mode=solo --bet 100 --player 199 --target 200 --reward 1.5)
expect_run("settle the tutorial" 0 "^{\"Winner\":0,\"Scores\":\\[87,0\\],\"Target\":0,\"Gold\":0,\"Xp\":10," "^$"
    ${CLI} settle --tutorial --bet 10 --player 87)
expect_run("settle --help" 0 "^usage: yatzy-cli settle" "^$" ${CLI} settle --help)
foreach(case
        "no opponent|--mode;Multi;--bet;1;--player;2|missing --opponent"
        "an opponent alone|--mode;Solo;--bet;1;--player;2;--opponent;3|--opponent is for Multi"
        "a target without reward|--mode;Solo;--bet;1;--player;2;--target;5|--target and --reward go together"
        "a negative bet|--mode;Multi;--bet;-5;--player;2;--opponent;1|--bet must be a whole number"
        "a fractional total|--mode;Multi;--bet;5;--player;2.5;--opponent;1|--player must be a total"
        "a tutorial against the computer|--tutorial;--mode;Multi;--bet;1;--player;2;--opponent;1|the tutorial's match is a Solo match"
        "two tutorials|--tutorial;--tutorial;--bet;1;--player;2|option --tutorial is given twice"
        "an unknown mode|--mode;Rooms;--bet;1;--player;2|--mode must be Solo or Multi")
    string(REPLACE "|" ";" parts "${case}")
    list(GET parts 0 what)
    list(GET parts -1 message)
    list(REMOVE_AT parts 0 -1)
    expect_run("settle refuses ${what}" 2 "^$" "^yatzy-cli: ${message}" ${CLI} settle ${parts})
endforeach()

# The prize wheel: one line per spin, the same seed the same spins, a prize for its slice.
expect_run("wheel spins" 0 "^({\"Slice\":[0-9]+,\"Prize\":(2000|1000|500|250)}\n)+$" "^$"
    ${CLI} minigames wheel --spins 40 --seed 7)
set(first "${LAST_OUT}")
string(REGEX MATCHALL "\n" lines "${first}")
list(LENGTH lines count)
if(NOT count EQUAL 40)
    message(FATAL_ERROR "wheel spins: ${count} lines, expected 40")
endif()
string(REGEX MATCHALL "{\"Slice\":0,\"Prize\":[0-9]+}" jackpots "${first}")
foreach(line IN LISTS jackpots)
    if(NOT line STREQUAL "{\"Slice\":0,\"Prize\":2000}")
        message(FATAL_ERROR "wheel spins: slice 0 paid ${line}")
    endif()
endforeach()
expect_run("wheel spins again" 0 "" "^$" ${CLI} minigames wheel --spins 40 --seed 7)
if(NOT LAST_OUT STREQUAL first)
    message(FATAL_ERROR "wheel spins: the same seed gave other spins")
endif()
foreach(case
        "no count|--seed;3|missing --spins N"
        "no spins|--spins;0|--spins must be a whole number 1..100000000"
        "a word|--spins;many|--spins must be a whole number"
        "a negative seed|--spins;2;--seed;-1|--seed must be a non-negative whole number"
        "an unknown option|--spins;2;--turns;3|unknown option --turns")
    string(REPLACE "|" ";" parts "${case}")
    list(GET parts 0 what)
    list(GET parts -1 message)
    list(REMOVE_AT parts 0 -1)
    expect_run("wheel refuses ${what}" 2 "^$" "^yatzy-cli: ${message}[^\n]*\n$"
        ${CLI} minigames wheel ${parts})
endforeach()

# minigames: a game it does not know, or none, is refused on one line.
expect_run("minigames unknown game" 2 "^$" "^yatzy-cli: minigames: unknown game 'dice' [^\n]*\n$"
    ${CLI} minigames dice)
expect_run("minigames without a game" 2 "^$" "^yatzy-cli: minigames: missing game[^\n]*\n$"
    ${CLI} minigames)
# minigames sevenup: one line per roll, the same on the same seed; stakes off the 500 steps refused.
expect_run("sevenup rolls" 0 "^({\"Dice\":\\[[1-6],[1-6]\\],\"Sum\":[0-9]+,\"Won\":(true|false),\"Payout\":(0|7500)}\n)+$" "^$"
    ${CLI} minigames sevenup --bet 1500 --choice Seven --rolls 40 --seed 4)
set(first "${LAST_OUT}")
expect_run("sevenup rolls again" 0 "" "^$"
    ${CLI} minigames sevenup --bet 1500 --choice Seven --rolls 40 --seed 4)
if(NOT LAST_OUT STREQUAL first OR NOT first MATCHES "\"Sum\":7,\"Won\":true,\"Payout\":7500")
    message(FATAL_ERROR "sevenup: a seed gave other rolls, or forty rolls never hit seven")
endif()
foreach(bad "--bet 0 --choice Low --rolls 1" "--bet 750 --choice Low --rolls 1"
        "--bet -500 --choice Low --rolls 1" "--bet 500 --choice seven --rolls 1"
        "--bet 500 --choice Low --rolls 0")
    separate_arguments(parts UNIX_COMMAND "${bad}")
    expect_run("sevenup refuses ${bad}" 2 "^$" "^yatzy-cli: [^\n]*\n$"
        ${CLI} minigames sevenup ${parts})
endforeach()

message(STATUS "yatzy-cli behaves")
