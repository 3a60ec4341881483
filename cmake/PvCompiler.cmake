# Compiler launcher, warnings and sanitizers for every target of the project.
find_program(PV_CCACHE ccache)
if(PV_CCACHE)
    set(CMAKE_C_COMPILER_LAUNCHER "${PV_CCACHE}")
    set(CMAKE_CXX_COMPILER_LAUNCHER "${PV_CCACHE}")
endif()

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
    set(CMAKE_BUILD_TYPE Release CACHE STRING "Build type" FORCE)
endif()

add_compile_options(-Wall -Wextra)

if(PV_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                        -fno-omit-frame-pointer -O1 -g)
    add_link_options(-fsanitize=address,undefined)
endif()

if(PV_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "PV_FUZZ needs clang (run ./fuzz.sh)")
    endif()
    # Undefined behaviour aborts the run, so the fuzzer reports it as a finding.
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                        -fno-omit-frame-pointer -g)
    add_link_options(-fsanitize=address,undefined)
endif()
