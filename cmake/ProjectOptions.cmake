# Warning and sanitizer settings shared by every target of ours.
add_library(yatzy_options INTERFACE)
target_compile_options(yatzy_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
    -Wno-sign-conversion)
if(YATZY_WERROR)
    target_compile_options(yatzy_options INTERFACE -Werror)
endif()

if(YATZY_SANITIZE)
    set(_san -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_compile_options(${_san})
    add_link_options(${_san})
endif()

# The fuzzing build instruments every library the targets call, not only the harness, so that
# libFuzzer sees the reader's branches; the harnesses add the fuzzer's main themselves.
option(YATZY_FUZZ "Instrument everything for libFuzzer (clang only)" OFF)
if(YATZY_FUZZ)
    set(_fuzz -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all)
    add_compile_options(${_fuzz})
    add_link_options(-fsanitize=address,undefined)
endif()
