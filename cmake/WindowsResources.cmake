# SPDX-License-Identifier: MIT
# The resources of the Windows programs: the icon MAINICON, made at build
# time from data/morvane.svg in the sizes Windows shows (16 to 48 pixels in
# lists and title bars, 256 in large views), the version and the manifest.
enable_language(RC)
find_program(MORVANE_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(MORVANE_ICOTOOL icotool REQUIRED)

set(MORVANE_ICO ${PROJECT_BINARY_DIR}/morvane.ico)
set(icon_pngs)
foreach(size 16 32 48 256)
    set(png ${PROJECT_BINARY_DIR}/icon/morvane-${size}.png)
    add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/icon
        COMMAND ${MORVANE_RSVG_CONVERT} --width ${size} --height ${size} --output ${png}
                ${PROJECT_SOURCE_DIR}/data/morvane.svg
        DEPENDS ${PROJECT_SOURCE_DIR}/data/morvane.svg VERBATIM)
    list(APPEND icon_pngs ${png})
endforeach()
# The 256-pixel image as PNG inside the icon, as Windows' own icons keep it.
list(POP_BACK icon_pngs icon_256)
add_custom_command(OUTPUT ${MORVANE_ICO}
    COMMAND ${MORVANE_ICOTOOL} --create --output ${MORVANE_ICO} ${icon_pngs} --raw=${icon_256}
    DEPENDS ${icon_pngs} ${icon_256} VERBATIM)

# The version as Windows' four numbers, and the copyright line of the licence.
set(MORVANE_VERSION_QUAD ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.0.0)
string(REPLACE . , MORVANE_VERSION_COMMAS ${MORVANE_VERSION_QUAD})
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE MORVANE_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
string(REGEX REPLACE "^Copyright \\(c\\) [0-9, -]+ " "" MORVANE_PUBLISHER "${MORVANE_COPYRIGHT}")
set(MORVANE_DESCRIPTION "Draws a triangle and its image under an affine map")
set(MORVANE_MANIFEST ${PROJECT_BINARY_DIR}/morvane.manifest)
configure_file(${PROJECT_SOURCE_DIR}/data/morvane.manifest.in ${MORVANE_MANIFEST} @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/data/morvane.rc.in ${PROJECT_BINARY_DIR}/morvane.rc @ONLY)

# Linked into every program on the platform, the tests too, so that they run
# with the program's manifest and icon; as objects, since from a static
# library a resource alone would not be linked.
add_library(morvane_resources OBJECT ${PROJECT_BINARY_DIR}/morvane.rc)
set_source_files_properties(${PROJECT_BINARY_DIR}/morvane.rc PROPERTIES
    OBJECT_DEPENDS "${MORVANE_ICO};${MORVANE_MANIFEST}")
target_sources(morvane_platform INTERFACE $<TARGET_OBJECTS:morvane_resources>)
