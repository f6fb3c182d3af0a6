# The warnings every target of ours is built with. They are errors only with ABAQUIN_WERROR, which
# `make build`, `make test` and CI turn on: a packager's compiler or flags may warn where ours do
# not, and that must not stop their build.
function(abaquin_warnings target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wpedantic
        -Wshadow -Wconversion -Wold-style-cast
        -Wnon-virtual-dtor -Woverloaded-virtual -Wimplicit-fallthrough)
    if(ABAQUIN_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    # Clang's -Wconversion also takes in sign conversions, which GCC's leaves out for C++; both
    # compilers check the same set, so the sanitizer build with clang passes where GCC's does.
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        target_compile_options(${target} PRIVATE -Wno-sign-conversion)
    endif()
endfunction()
