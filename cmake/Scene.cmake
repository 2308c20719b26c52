# SPDX-License-Identifier: MIT
# The scene's numbers stand once, in tests/support/scene.json, which the
# page's tests and the soak read as they are; the C++ suites get them as
# Scene.h, made here from tests/support/Scene.h.in. Sets
# MORVANE_SCENE_INCLUDE_DIR, the folder that holds the header.
set(MORVANE_SCENE_JSON ${CMAKE_CURRENT_LIST_DIR}/../tests/support/scene.json)
set(MORVANE_SCENE_INCLUDE_DIR ${CMAKE_BINARY_DIR}/scene)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${MORVANE_SCENE_JSON})

# A JSON number or array as C++ source: a number as it is, an array as its
# elements, each inner array in braces.
function(morvane_scene_value json out)
    string(JSON type TYPE "${json}")
    if(type STREQUAL "ARRAY")
        string(JSON length LENGTH "${json}")
        math(EXPR last "${length} - 1")
        set(items "")
        foreach(i RANGE ${last})
            string(JSON element GET "${json}" ${i})
            string(JSON elementType TYPE "${json}" ${i})
            morvane_scene_value("${element}" item)
            if(elementType STREQUAL "ARRAY")
                set(item "{${item}}")
            endif()
            list(APPEND items "${item}")
        endforeach()
        list(JOIN items ", " value)
    elseif(type STREQUAL "NUMBER")
        set(value "${json}")
    else()
        message(FATAL_ERROR "scene.json: no ${type} is expected")
    endif()
    set(${out} "${value}" PARENT_SCOPE)
endfunction()

file(READ ${MORVANE_SCENE_JSON} scene_json)
string(JSON scene_members LENGTH "${scene_json}")
math(EXPR scene_last "${scene_members} - 1")
foreach(i RANGE ${scene_last})
    string(JSON scene_name MEMBER "${scene_json}" ${i})
    string(JSON scene_member GET "${scene_json}" ${scene_name})
    string(JSON scene_type TYPE "${scene_json}" ${scene_name})
    if(scene_type STREQUAL "STRING")
        # The template puts texts in C++ literals as they are.
        if(scene_member MATCHES "[\"\\\\]")
            message(FATAL_ERROR "scene.json: ${scene_name} holds a quote or a backslash")
        endif()
        set(scene_${scene_name} "${scene_member}")
    else()
        morvane_scene_value("${scene_member}" scene_${scene_name})
    endif()
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/../tests/support/Scene.h.in ${MORVANE_SCENE_INCLUDE_DIR}/Scene.h @ONLY)
