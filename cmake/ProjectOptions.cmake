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
