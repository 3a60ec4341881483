# Helpers that give every library, test, benchmark and fuzz target the same shape.

# Each test program runs on an X display of its own (see the script).
set(PV_TEST_LAUNCHER "${PROJECT_SOURCE_DIR}/tests/support/own-display.sh")

set(PV_STD_PCH <algorithm> <cstdint> <cstring> <functional> <map> <memory> <optional>
               <set> <string> <string_view> <unordered_map> <utility> <vector>)
set(PV_QT_PCH <QtCore/QByteArray> <QtCore/QDir> <QtCore/QFile> <QtCore/QFileInfo>
              <QtCore/QList> <QtCore/QObject> <QtCore/QString> <QtCore/QStringList>)

# pv_unity(<target> [<batch size>]): compiles the target's sources in unity batches of at most
# about <batch size> files (PV_UNITY_BATCH unless given). A source's batch comes from a hash of
# its file name, so adding or removing a file changes only its own batch; the number of batches
# is a power of two and changes only when the number of sources doubles or halves.
# A source whose statics clash with another's in one batch can stand alone:
#   set_source_files_properties(<file> PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
function(pv_unity target)
    if(NOT PV_UNITY)
        return()
    endif()
    set(batch_size ${PV_UNITY_BATCH})
    if(ARGC GREATER 1)
        set(batch_size ${ARGV1})
    endif()
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    list(LENGTH sources count)
    set(batches 1)
    while(batches LESS 1024)
        math(EXPR largest "${batches} * ${batch_size}")
        if(count LESS_EQUAL largest)
            break()
        endif()
        math(EXPR batches "${batches} * 2")
    endwhile()
    foreach(source ${sources})
        get_filename_component(file_name "${source}" NAME)
        string(MD5 hash "${file_name}")
        string(SUBSTRING "${hash}" 0 7 hash)
        math(EXPR batch "0x${hash} % ${batches}")
        set_property(SOURCE "${source}" TARGET_DIRECTORY ${target}
                     PROPERTY UNITY_GROUP "${target}_${batch}")
    endforeach()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()

# Precompiled headers, one of each kind for the whole build (the targets that use one reuse
# it; every target compiles with the same flags): the standard library for every library,
# with the Qt core headers for the Qt libraries, and with GoogleTest for the test programs.
function(pv_pch_target name)
    set(source "${CMAKE_BINARY_DIR}/pch/${name}.cpp")
    if(NOT EXISTS "${source}")
        file(WRITE "${source}" "// The object that builds the precompiled header ${name}.\n")
    endif()
    add_library(${name} OBJECT "${source}")
    target_precompile_headers(${name} PRIVATE ${ARGN})
endfunction()
pv_pch_target(pv_pch_std ${PV_STD_PCH})
pv_pch_target(pv_pch_qt ${PV_STD_PCH} ${PV_QT_PCH})
target_link_libraries(pv_pch_qt PRIVATE Qt6::Core)

# pv_use_pch(<target> std|qt|test)
function(pv_use_pch target kind)
    if(NOT TARGET pv_pch_${kind})
        message(FATAL_ERROR "no precompiled header pv_pch_${kind}")
    endif()
    target_precompile_headers(${target} REUSE_FROM pv_pch_${kind})
endfunction()

# Drops from the list named by var every file below a sub-folder of the calling folder that
# has a CMakeLists.txt of its own (a library, or a test folder, of its own).
function(pv_exclude_own_subfolders var)
    file(GLOB_RECURSE sub_lists "${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt")
    set(files ${${var}})
    foreach(sub_list ${sub_lists})
        get_filename_component(sub_dir "${sub_list}" DIRECTORY)
        list(FILTER files EXCLUDE REGEX "^${sub_dir}/")
    endforeach()
    set(${var} ${files} PARENT_SCOPE)
endfunction()

# pv_add_library(<name> [QT] [LINKS <targets>...] [PRIVATE_LINKS <targets>...])
# One static library made of every source below the calling folder, less the sub-folders
# that are libraries of their own. LINKS are what its headers use (PUBLIC), PRIVATE_LINKS
# what only its sources use.
function(pv_add_library name)
    cmake_parse_arguments(ARG "QT" "" "LINKS;PRIVATE_LINKS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
         "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
    pv_exclude_own_subfolders(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC ${ARG_LINKS} PRIVATE ${ARG_PRIVATE_LINKS})
    if(ARG_QT)
        set_target_properties(${name} PROPERTIES AUTOMOC ON)
        pv_use_pch(${name} qt)
    else()
        pv_use_pch(${name} std)
    endif()
    pv_unity(${name})
endfunction()

# In the sanitizer build the test programs' own sources are compiled without optimisation
# (the code under test keeps -O1): compiling the tests' large bodies of expanded assertions
# optimised took longer than running them; the checks are the same.
function(pv_test_flags target)
    if(PV_SANITIZE)
        target_compile_options(${target} PRIVATE -O0)
    endif()
endfunction()

# One CTest test for the program <target>, or <shards> of them (<target>_1of<shards> ...).
function(pv_add_test_shards target env label shards)
    if(shards LESS_EQUAL 1)
        add_test(NAME ${target} COMMAND ${PV_TEST_LAUNCHER} $<TARGET_FILE:${target}> --gtest_brief=1)
        set_tests_properties(${target} PROPERTIES ENVIRONMENT "${env}" LABELS ${label})
        return()
    endif()
    math(EXPR last "${shards} - 1")
    foreach(index RANGE ${last})
        math(EXPR number "${index} + 1")
        set(name ${target}_${number}of${shards})
        add_test(NAME ${name} COMMAND ${PV_TEST_LAUNCHER} $<TARGET_FILE:${target}> --gtest_brief=1)
        set_tests_properties(${name} PROPERTIES
            ENVIRONMENT "${env};GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index}" LABELS ${label})
    endforeach()
endfunction()

# pv_add_tests(<folder> LINKS <targets>... [SHARDS <n>])
# Each test program is one CTest test: a process per GoogleTest case costs more under the
# sanitizers than the cases themselves. Run a program with --gtest_filter to pick cases.
# SHARDS splits the folder's unit-test program into n CTest tests, each running every n-th
# case, so the long programs run side by side and none nears the time limit.
# <folder>_tests from every *_test.cpp (leak checks on), and <folder>_guitests from every
# *_guitest.cpp (a QApplication on the virtual display; leak checks off, since the
# display and GL drivers leak on their own).
function(pv_add_tests folder)
    cmake_parse_arguments(ARG "" "SHARDS" "LINKS" ${ARGN})
    if(NOT ARG_SHARDS)
        set(ARG_SHARDS 1)
    endif()
    file(GLOB_RECURSE unit_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp")
    file(GLOB_RECURSE gui_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*_guitest.cpp")
    file(GLOB_RECURSE helper_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*_helpers.cpp")
    pv_exclude_own_subfolders(unit_sources)
    pv_exclude_own_subfolders(gui_sources)
    pv_exclude_own_subfolders(helper_sources)
    # Sanitizer options are compiled into the test mains (tests/support), so one variable is left.
    set(common_env "PV_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}/data")
    if(unit_sources)
        add_executable(${folder}_tests ${unit_sources} ${helper_sources})
        target_link_libraries(${folder}_tests PRIVATE ${ARG_LINKS} pv_test_support GTest::gtest GTest::gmock)
        pv_test_flags(${folder}_tests)
        pv_use_pch(${folder}_tests test)
        pv_unity(${folder}_tests ${PV_TEST_UNITY_BATCH})
        target_compile_definitions(${folder}_tests PRIVATE PV_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
        pv_add_test_shards(${folder}_tests "${common_env}" unit ${ARG_SHARDS})
    endif()
    if(gui_sources)
        add_executable(${folder}_guitests ${gui_sources} ${helper_sources})
        target_link_libraries(${folder}_guitests PRIVATE ${ARG_LINKS} pv_gui_test_support GTest::gtest GTest::gmock)
        pv_test_flags(${folder}_guitests)
        pv_use_pch(${folder}_guitests test)
        pv_unity(${folder}_guitests ${PV_TEST_UNITY_BATCH})
        target_compile_definitions(${folder}_guitests PRIVATE PV_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
        pv_add_test_shards(${folder}_guitests "${common_env}" gui 1)
    endif()
endfunction()

# pv_add_benchmark(<name> <sources>... LINKS <targets>...)
function(pv_add_benchmark name)
    cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
    add_executable(bench_${name} ${ARG_UNPARSED_ARGUMENTS})
    target_link_libraries(bench_${name} PRIVATE ${ARG_LINKS} benchmark::benchmark benchmark::benchmark_main)
    pv_bench_flags(bench_${name})
endfunction()

# The sanitizer build only compiles the benchmarks (they are timed in a Release build), so
# their own sources, heavy with the templates of the peers they time, skip the sanitizers'
# instrumentation and the debug information there; the libraries they link keep both.
function(pv_bench_flags target)
    if(PV_SANITIZE)
        target_compile_options(${target} PRIVATE -fno-sanitize=all -g0)
        # Persistent objects made here are freed in the sanitized libraries and the other way
        # round: both sides must agree that the object pool is off (the header decides it from
        # the sanitizer unless told).
        target_compile_definitions(${target} PRIVATE PV_PERSISTENT_OBJECT_POOL=0)
    endif()
endfunction()

# pv_add_fuzzer(<name> <sources>... LINKS <targets>...); seeds in fuzz/<folder>/corpus/<name>/,
# inputs of past findings in fuzz/<folder>/reproducers/<name>/.
# With PV_FUZZ: the libFuzzer program fuzz_<name>. Otherwise (a build with tests): the program
# fuzz_replay_<name>, the same sources over a main that feeds it every seed and reproducer once,
# built with the normal compiler and sanitizers and run by CTest.
function(pv_add_fuzzer name)
    cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
    if(PV_FUZZ)
        add_executable(fuzz_${name} ${ARG_UNPARSED_ARGUMENTS})
        target_link_libraries(fuzz_${name} PRIVATE ${ARG_LINKS})
        target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer,address,undefined)
        set_target_properties(fuzz_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/fuzz")
        add_dependencies(fuzz_all fuzz_${name})
        return()
    endif()
    add_executable(fuzz_replay_${name} ${ARG_UNPARSED_ARGUMENTS})
    target_link_libraries(fuzz_replay_${name} PRIVATE ${ARG_LINKS} pv_fuzz_replay_main)
    add_test(NAME fuzz_replay_${name}
             COMMAND fuzz_replay_${name} "${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name}"
                     "${CMAKE_CURRENT_SOURCE_DIR}/reproducers/${name}")
    set_tests_properties(fuzz_replay_${name} PROPERTIES LABELS fuzz)
endfunction()
