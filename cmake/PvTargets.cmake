# Helpers that give every library, test, benchmark and fuzz target the same shape.

# Each test program runs on an X display of its own (see the script).
set(PV_TEST_LAUNCHER "${PROJECT_SOURCE_DIR}/tests/support/own-display.sh")

set(PV_STD_PCH <algorithm> <cstdint> <cstring> <functional> <map> <memory> <optional>
               <set> <string> <string_view> <unordered_map> <utility> <vector>)
set(PV_QT_PCH <QtCore/QByteArray> <QtCore/QDir> <QtCore/QFile> <QtCore/QFileInfo>
              <QtCore/QList> <QtCore/QObject> <QtCore/QString> <QtCore/QStringList>)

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
    set(pch ${PV_STD_PCH})
    if(ARG_QT)
        set_target_properties(${name} PROPERTIES AUTOMOC ON)
        list(APPEND pch ${PV_QT_PCH})
    endif()
    target_precompile_headers(${name} PRIVATE ${pch})
endfunction()

# pv_add_tests(<folder> LINKS <targets>...)
# Each test program is one CTest test: a process per GoogleTest case costs more under the
# sanitizers than the cases themselves. Run a program with --gtest_filter to pick cases.
# <folder>_tests from every *_test.cpp (leak checks on), and <folder>_guitests from every
# *_guitest.cpp (a QApplication on the virtual display; leak checks off, since the
# display and GL drivers leak on their own).
function(pv_add_tests folder)
    cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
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
        target_precompile_headers(${folder}_tests PRIVATE <gtest/gtest.h> ${PV_STD_PCH})
        target_compile_definitions(${folder}_tests PRIVATE PV_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
        add_test(NAME ${folder}_tests COMMAND ${PV_TEST_LAUNCHER} $<TARGET_FILE:${folder}_tests> --gtest_brief=1)
        set_tests_properties(${folder}_tests PROPERTIES ENVIRONMENT "${common_env}" LABELS unit)
    endif()
    if(gui_sources)
        add_executable(${folder}_guitests ${gui_sources} ${helper_sources})
        target_link_libraries(${folder}_guitests PRIVATE ${ARG_LINKS} pv_gui_test_support GTest::gtest GTest::gmock)
        target_precompile_headers(${folder}_guitests PRIVATE <gtest/gtest.h> ${PV_STD_PCH})
        target_compile_definitions(${folder}_guitests PRIVATE PV_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
        add_test(NAME ${folder}_guitests COMMAND ${PV_TEST_LAUNCHER} $<TARGET_FILE:${folder}_guitests> --gtest_brief=1)
        set_tests_properties(${folder}_guitests PROPERTIES ENVIRONMENT "${common_env}" LABELS gui)
    endif()
endfunction()

# pv_add_benchmark(<name> <sources>... LINKS <targets>...)
function(pv_add_benchmark name)
    cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
    add_executable(bench_${name} ${ARG_UNPARSED_ARGUMENTS})
    target_link_libraries(bench_${name} PRIVATE ${ARG_LINKS} benchmark::benchmark benchmark::benchmark_main)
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
