# SPDX-License-Identifier: MIT
# FreeType for the browser build, from Debian's source package of the
# version pinned here, built with emcc: the TrueType driver with its
# bytecode interpreter, the SFNT tables and the monochrome rasteriser, and
# nothing else (no compression, PNG, HarfBuzz, variations or bitmap fonts).
# Sets target morvane_freetype and MORVANE_FREETYPE_LICENCE.
enable_language(C)
set(MORVANE_FREETYPE_VERSION 2.12.1+dfsg-5+deb12u4)
set(MORVANE_FREETYPE_SHA256 7dedb6b9adf331559daea614a83b8de42a753e685ec8e1c4bdb4529eb880b0d1)
set(freetype_source ${CMAKE_BINARY_DIR}/freetype-source)
execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/debian-source freetype ${MORVANE_FREETYPE_VERSION}
                        ${MORVANE_FREETYPE_SHA256} ${freetype_source}
                RESULT_VARIABLE fetched)
if(NOT fetched EQUAL 0)
    message(FATAL_ERROR "FreeType's sources (Debian's freetype ${MORVANE_FREETYPE_VERSION}) could not be had")
endif()
set(MORVANE_FREETYPE_LICENCE ${freetype_source}/docs/FTL.TXT)

add_library(morvane_freetype STATIC
    ${freetype_source}/src/base/ftsystem.c
    ${freetype_source}/src/base/ftinit.c
    ${freetype_source}/src/base/ftdebug.c
    ${freetype_source}/src/base/ftbase.c
    ${freetype_source}/src/truetype/truetype.c
    ${freetype_source}/src/sfnt/sfnt.c
    ${freetype_source}/src/raster/raster.c)
# The options and the list of modules are ours (cmake/freetype/).
target_compile_definitions(morvane_freetype
    PRIVATE FT2_BUILD_LIBRARY
    PUBLIC "FT_CONFIG_OPTIONS_H=<morvane-ftoption.h>" "FT_CONFIG_MODULES_H=<morvane-ftmodule.h>")
target_include_directories(morvane_freetype SYSTEM PUBLIC ${CMAKE_CURRENT_LIST_DIR}/freetype
                                                          ${freetype_source}/include)
# Without the PostScript names, sfnt keeps two stubs it does not call.
target_compile_options(morvane_freetype PRIVATE -Wno-unused-function)
# Small rather than fast: it draws a few dozen glyphs once.
target_compile_options(morvane_freetype PRIVATE -Oz)
