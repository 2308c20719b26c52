# SPDX-License-Identifier: MIT
# The label font of the picture and the page, and the picture's glyphs of
# it, drawn by FreeType when the module is built (src/platform/web/
# LabelGlyphs.h): the module carries the bitmaps, not FreeType.
# Sets MORVANE_LABEL_FONT (the font's subset, which the page ships) and adds
# the glyphs' tables to morvane_platform.
include(${CMAKE_CURRENT_LIST_DIR}/FreeType.cmake)

# Debian's fonts-dejavu-core. A machine that leaves out /usr/share/doc has
# no licence to ship with the font.
set(MORVANE_LABEL_FONT_SOURCE /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
set(MORVANE_LABEL_FONT_LICENCE /usr/share/doc/fonts-dejavu-core/copyright)
foreach(file IN ITEMS ${MORVANE_LABEL_FONT_SOURCE} ${MORVANE_LABEL_FONT_LICENCE})
    if(NOT EXISTS ${file})
        message(FATAL_ERROR "${file} is missing: install fonts-dejavu-core with its documentation")
    endif()
endforeach()
find_program(MORVANE_PYFTSUBSET pyftsubset REQUIRED)

# Its Latin-1 glyphs, with the hinting that the picture's glyphs are drawn by.
set(MORVANE_LABEL_FONT ${PROJECT_BINARY_DIR}/label-font/DejaVuSans.ttf)
add_custom_command(OUTPUT ${MORVANE_LABEL_FONT}
    COMMAND ${MORVANE_PYFTSUBSET} ${MORVANE_LABEL_FONT_SOURCE} --unicodes=U+0020-007E,U+00A0-00FF --hinting
            --output-file=${MORVANE_LABEL_FONT}
    DEPENDS ${MORVANE_LABEL_FONT_SOURCE} VERBATIM)

add_executable(morvane_render_label_glyphs ${PROJECT_SOURCE_DIR}/src/platform/web/RenderLabelGlyphs.cpp)
target_include_directories(morvane_render_label_glyphs PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_compile_options(morvane_render_label_glyphs PRIVATE ${MORVANE_SOURCE_WARNINGS})
target_link_libraries(morvane_render_label_glyphs PRIVATE morvane_freetype)
morvane_node_program(morvane_render_label_glyphs)
# It reads and writes the machine's files.
target_link_options(morvane_render_label_glyphs PRIVATE -sNODERAWFS=1)

set(label_glyphs ${PROJECT_BINARY_DIR}/label-font/LabelGlyphs.cpp)
add_custom_command(OUTPUT ${label_glyphs}
    COMMAND ${MORVANE_NODE} $<TARGET_FILE:morvane_render_label_glyphs> ${MORVANE_LABEL_FONT} ${label_glyphs}
    DEPENDS morvane_render_label_glyphs ${MORVANE_LABEL_FONT} VERBATIM)
target_sources(morvane_platform PRIVATE ${label_glyphs})
