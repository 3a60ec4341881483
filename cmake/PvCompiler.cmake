# Compiler launcher, linker, warnings and sanitizers for every target of the project.
find_program(PV_CCACHE ccache)
if(PV_CCACHE)
    set(CMAKE_C_COMPILER_LAUNCHER "${PV_CCACHE}")
    set(CMAKE_CXX_COMPILER_LAUNCHER "${PV_CCACHE}")
endif()

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
    set(CMAKE_BUILD_TYPE Release CACHE STRING "Build type" FORCE)
endif()

add_compile_options(-Wall -Wextra)
# Assembler output through a pipe rather than files in /tmp: less disk traffic, and a full
# /tmp can't fail the build.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    add_compile_options(-pipe)
endif()

# Every object position-independent, so that the Qt libraries (which ask for it) and the rest
# compile with the same flags and can share one precompiled header.
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

# The fastest linker that is installed: mold, then lld, then the system's.
set(PV_LINKER "" CACHE STRING "Linker for -fuse-ld (empty: mold, else lld, else the default)")
if(NOT PV_LINKER)
    find_program(PV_MOLD mold)
    find_program(PV_LLD ld.lld)
    if(PV_MOLD)
        set(PV_LINKER mold)
    elseif(PV_LLD)
        set(PV_LINKER lld)
    endif()
endif()
if(PV_LINKER)
    add_link_options(-fuse-ld=${PV_LINKER})
endif()

# Static libraries as thin archives: they name their objects instead of copying them.
set(CMAKE_C_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
set(CMAKE_C_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")

# Unity builds: each library and test program compiles its sources in a few batches (see
# pv_unity in PvTargets.cmake). PV_UNITY_BATCH is the largest number of sources in a batch of a
# library or program, PV_TEST_UNITY_BATCH in one of a test program: a test source is mostly the
# headers it shares with its neighbours and assertions compiled without optimisation, so that
# larger batches there save a fifth to a quarter of the tests' compile time, where the
# libraries' optimised code generation gains less from them.
option(PV_UNITY "Compile the sources of each target in batches" ON)
set(PV_UNITY_BATCH 8 CACHE STRING "Largest number of sources in one unity batch")
set(PV_TEST_UNITY_BATCH 16 CACHE STRING "Largest number of sources in one unity batch of a test program")

if(PV_SANITIZE)
    # Line tables are all a sanitizer report needs; full debug information made the objects,
    # the precompiled headers and above all the links of the test programs several times
    # larger and slower.
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                        -fno-omit-frame-pointer -O1 -g1)
    add_link_options(-fsanitize=address,undefined)
endif()

if(PV_TSAN)
    if(PV_SANITIZE)
        message(FATAL_ERROR "PV_TSAN and PV_SANITIZE exclude each other: ThreadSanitizer runs alone")
    endif()
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer -O1 -g1)
    add_link_options(-fsanitize=thread)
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
