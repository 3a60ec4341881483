# Runs the layering check over the fixture tree as it is, which passes, and over copies of it
# with one fault planted each, which must fail with exactly that fault:
#   cmake -DPV_CHECKER=<cmake/CheckLayers.cmake> -DPV_FIXTURE=<tests/layering/fixture>
#         -DPV_WORK=<scratch folder> -P CheckLayersTest.cmake
cmake_minimum_required(VERSION 3.25)

set(failures 0)

# pv_case(<name> <file> <line to append> <expected fault> [MAP]); an empty file plants nothing and
# expects the check to pass. MAP also holds the tree's README.md to the graph its links give.
function(pv_case name file planted expected)
    set(tree "${PV_WORK}/${name}")
    file(REMOVE_RECURSE "${tree}")
    file(COPY "${PV_FIXTURE}/" DESTINATION "${tree}")
    if(NOT file STREQUAL "")
        file(APPEND "${tree}/${file}" "${planted}\n")
    endif()
    set(map "")
    if(ARGV4 STREQUAL "MAP")
        set(map "-DPV_MAP=${tree}/README.md")
    endif()
    execute_process(COMMAND "${CMAKE_COMMAND}" -DPV_SOURCE_DIR=${tree} ${map} -P "${PV_CHECKER}"
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    string(REGEX MATCHALL "-- layering: [^\n]*" lines "${out}")
    list(LENGTH lines line_count)
    set(wrong "")
    if(file STREQUAL "")
        if(NOT rc EQUAL 0 OR NOT line_count EQUAL 1 OR NOT out MATCHES "${expected}")
            set(wrong "expected a pass")
        endif()
    elseif(rc EQUAL 0)
        set(wrong "passed a planted fault")
    elseif(NOT line_count EQUAL 1)
        set(wrong "expected one fault, got ${line_count}")
    else()
        string(FIND "${out}" "-- layering: ${expected}\n" at)
        if(at EQUAL -1)
            set(wrong "expected \"${expected}\"")
        endif()
    endif()
    if(wrong STREQUAL "")
        message(STATUS "${name}: ok")
    else()
        message(STATUS "${name}: ${wrong}; the check said:\n${out}${err}")
        math(EXPR count "${failures} + 1")
        set(failures ${count} PARENT_SCOPE)
    endif()
endfunction()

pv_case(clean "" "" "3 libraries, each")
pv_case(upward_include model/MO_Item.h "#include \"view/VI_Window.h\""
        "model/MO_Item.h:7: \"view/VI_Window.h\" is of view (view), a library above model (model)")
pv_case(unlinked_include view/VI_Window.cpp "#include \"base/BA_Name.h\""
        "view/VI_Window.cpp:2: \"base/BA_Name.h\" is of base (base), which view (view) does not link")
pv_case(upward_link base/CMakeLists.txt "target_link_libraries(base PUBLIC model)"
        "base (base) links model (model), a library above it")
pv_case(foreign_detail view/VI_Window.cpp "#include \"model/detail/moCount.h\""
        "view/VI_Window.cpp:2: \"model/detail/moCount.h\" is a private helper of model (model)")
pv_case(test_code model/MO_Item.cpp "#include \"tests/support/TestFolder.h\""
        "model/MO_Item.cpp:4: \"tests/support/TestFolder.h\" is not library code")
pv_case(unlinked_qt_module model/MO_Item.cpp "#include <QtWidgets/QWidget>"
        "model/MO_Item.cpp:4: <QtWidgets/QWidget> is of Qt6::Widgets, which model (model) does not link")
pv_case(widgets_in_the_model model/CMakeLists.txt "target_link_libraries(model PRIVATE Qt6::Widgets)"
        "model (model) reaches Qt6::Widgets through its links, but cmake/Layers.cmake lists it as free of widgets")
pv_case(angle_bracket_include model/MO_Item.h "#include <view/VI_Window.h>"
        "model/MO_Item.h:7: <view/VI_Window.h> is of view (view), a library above model (model)")
pv_case(relative_include model/MO_Item.cpp "#include \"../view/VI_Window.h\""
        "model/MO_Item.cpp:4: \"../view/VI_Window.h\" is of view (view), a library above model (model)")
pv_case(link_through_variable model/CMakeLists.txt "target_link_libraries(model PRIVATE \${PV_VIEW})"
        "model (model) links through the variable \${PV_VIEW}, which the check cannot follow: name the library or module plainly")
pv_case(link_through_generator_expression model/CMakeLists.txt
        "target_link_libraries(model PRIVATE $<$<BOOL:ON>:Qt6::Widgets>)"
        "model (model) links through the generator expression $<$<BOOL:ON>:Qt6::Widgets>, which the check cannot follow: name the library or module plainly")
pv_case(map_as_linked "" "" "3 libraries, each" MAP)
pv_case(map_misses_a_link view/CMakeLists.txt "target_link_libraries(view PRIVATE base)"
        "README.md:7: the library graph differs from the links in CMake: it shows \"    └── view                                  + Qt Widgets\" where the links give \"    └── view                                  + Qt Widgets (privately base)\""
        MAP)

if(failures GREATER 0)
    message(FATAL_ERROR "${failures} case(s) of the layering check went wrong")
endif()
