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

# ThreadSanitizer cannot share a build with AddressSanitizer.
option(YATZY_TSAN "Build with ThreadSanitizer (the tests that run threads)" OFF)
if(YATZY_TSAN)
    if(YATZY_SANITIZE)
        message(FATAL_ERROR "YATZY_TSAN and YATZY_SANITIZE exclude each other")
    endif()
    set(_tsan -fsanitize=thread -fno-omit-frame-pointer)
    add_compile_options(${_tsan})
    add_link_options(${_tsan})
endif()

# The fuzzing build instruments every library the targets call, not only the harness, so that
# libFuzzer sees the reader's branches; the harnesses add the fuzzer's main themselves.
option(YATZY_FUZZ "Instrument everything for libFuzzer (clang only)" OFF)
if(YATZY_FUZZ)
    set(_fuzz -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all)
    add_compile_options(${_fuzz})
    add_link_options(-fsanitize=address,undefined)
endif()
