# SPDX-License-Identifier: MIT
# The browser's deliveries: the site (index.html, which holds the whole
# program so that it starts in one request, the web app manifest, the icons,
# the licences and the service worker), which any static web server serves
# as it is, and the whole program as one HTML file that opens from disk.
# Both are target morvane_web, both made from the page of modules
# (MORVANE_WEB_PAGE: index.html and each file it loads), which the suites'
# pages load (tests/support/web/run-suite).
set(MORVANE_WEB_SITE ${PROJECT_BINARY_DIR}/site CACHE PATH "Where the site is built")
set(MORVANE_WEB_SINGLE_FILE ${PROJECT_BINARY_DIR}/morvane.html CACHE FILEPATH "Where the one-file program is built")
set(MORVANE_WEB_PAGE ${PROJECT_BINARY_DIR}/page)

find_program(MORVANE_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(MORVANE_ZOPFLI zopfli REQUIRED)
find_program(MORVANE_BROTLI brotli REQUIRED)
set(web_source ${PROJECT_SOURCE_DIR}/src/platform/web)
# Debian's fonts-dejavu-core. A machine that leaves out /usr/share/doc has
# no licence to ship with the font.
set(label_font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
set(label_font_licence /usr/share/doc/fonts-dejavu-core/copyright)
foreach(file IN ITEMS ${label_font} ${label_font_licence})
    if(NOT EXISTS ${file})
        message(FATAL_ERROR "${file} is missing: install fonts-dejavu-core with its documentation")
    endif()
endforeach()
find_program(MORVANE_PYFTSUBSET pyftsubset REQUIRED)

file(MAKE_DIRECTORY ${MORVANE_WEB_SITE} ${MORVANE_WEB_PAGE})
# The page's files were the site's until its index.html held them: a site
# built before keeps none of them, nor their worker a copy of them.
file(GLOB stale_files ${MORVANE_WEB_SITE}/*.js ${MORVANE_WEB_SITE}/*.js.* ${MORVANE_WEB_SITE}/morvane.css*
    ${MORVANE_WEB_SITE}/morvane.wasm* ${MORVANE_WEB_SITE}/DejaVuSans.ttf*)
list(FILTER stale_files EXCLUDE REGEX "/service-worker\\.js")
if(stale_files)
    file(REMOVE ${stale_files})
endif()
# File NAME of FOLDER (the site or the page) copied from SOURCE, added to
# the list LIST.
function(morvane_web_copy folder list name source)
    add_custom_command(OUTPUT ${folder}/${name}
        COMMAND ${CMAKE_COMMAND} -E copy ${source} ${folder}/${name}
        DEPENDS ${source} VERBATIM)
    set(${list} ${${list}} ${folder}/${name} PARENT_SCOPE)
endfunction()

# The page's file NAME made from SOURCE, a script or style of the page,
# without its comments and blanks (esbuild, from node_modules): the page
# reads the same, and the browser downloads less.
find_program(MORVANE_ESBUILD esbuild PATHS ${PROJECT_SOURCE_DIR}/node_modules/.bin NO_DEFAULT_PATH REQUIRED)
set(page_files)
function(morvane_page_minify name source)
    add_custom_command(OUTPUT ${MORVANE_WEB_PAGE}/${name}
        COMMAND ${MORVANE_ESBUILD} ${source} --minify-whitespace --log-level=warning
                "--banner:js=// SPDX-License-Identifier: MIT" "--banner:css=/* SPDX-License-Identifier: MIT */"
                --outfile=${MORVANE_WEB_PAGE}/${name}
        DEPENDS ${source} VERBATIM)
    set(page_files ${page_files} ${MORVANE_WEB_PAGE}/${name} PARENT_SCOPE)
endfunction()

morvane_web_copy(${MORVANE_WEB_PAGE} page_files index.html ${web_source}/index.html)
# The page's modules, each of its *.js, and its style.
file(GLOB page_modules CONFIGURE_DEPENDS ${web_source}/*.js)
foreach(source IN LISTS page_modules ITEMS ${web_source}/morvane.css)
    get_filename_component(file ${source} NAME)
    morvane_page_minify(${file} ${source})
endforeach()
# The program's module; its .wasm is made with its .js.
add_custom_command(OUTPUT ${MORVANE_WEB_PAGE}/morvane.js ${MORVANE_WEB_PAGE}/morvane.wasm
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:morvane> $<TARGET_FILE_DIR:morvane>/morvane.wasm
            ${MORVANE_WEB_PAGE}
    DEPENDS morvane $<TARGET_FILE:morvane> VERBATIM)
list(APPEND page_files ${MORVANE_WEB_PAGE}/morvane.js ${MORVANE_WEB_PAGE}/morvane.wasm)
# The label font of the picture and the page: its Latin-1 glyphs, with the
# hinting that the picture's glyphs are drawn by.
add_custom_command(OUTPUT ${MORVANE_WEB_PAGE}/DejaVuSans.ttf
    COMMAND ${MORVANE_PYFTSUBSET} ${label_font} --unicodes=U+0020-007E,U+00A0-00FF --hinting
            --output-file=${MORVANE_WEB_PAGE}/DejaVuSans.ttf
    DEPENDS ${label_font} VERBATIM)
list(APPEND page_files ${MORVANE_WEB_PAGE}/DejaVuSans.ttf)
morvane_web_copy(${MORVANE_WEB_PAGE} page_files morvane.svg ${PROJECT_SOURCE_DIR}/data/morvane.svg)

# The site's page: the page of modules in one file.
set(site_files ${MORVANE_WEB_SITE}/index.html)
add_custom_command(OUTPUT ${MORVANE_WEB_SITE}/index.html
    COMMAND ${MORVANE_NODE} ${PROJECT_SOURCE_DIR}/scripts/web-single-file --site ${MORVANE_WEB_PAGE}
            ${MORVANE_WEB_SITE}/index.html
    DEPENDS ${PROJECT_SOURCE_DIR}/scripts/web-single-file ${page_files}
    VERBATIM)
morvane_web_copy(${MORVANE_WEB_SITE} site_files manifest.webmanifest ${PROJECT_SOURCE_DIR}/data/web/manifest.webmanifest)
# The licences of what the site is made of.
set(licence_files)
morvane_web_copy(${MORVANE_WEB_SITE} licence_files LICENSE.txt ${PROJECT_SOURCE_DIR}/LICENSE)
morvane_web_copy(${MORVANE_WEB_SITE} licence_files FreeType-LICENSE.txt ${MORVANE_FREETYPE_LICENCE})
morvane_web_copy(${MORVANE_WEB_SITE} licence_files DejaVuSans-LICENSE.txt ${label_font_licence})
list(APPEND site_files ${licence_files})
# The icon: the drawing itself where the browser takes SVG, and the sizes of
# PNG that installing as an app asks for.
morvane_web_copy(${MORVANE_WEB_SITE} site_files morvane.svg ${PROJECT_SOURCE_DIR}/data/morvane.svg)
foreach(size 192 512)
    set(png ${MORVANE_WEB_SITE}/morvane-${size}.png)
    add_custom_command(OUTPUT ${png}
        COMMAND ${MORVANE_RSVG_CONVERT} --width ${size} --height ${size} --output ${png}
                ${PROJECT_SOURCE_DIR}/data/morvane.svg
        DEPENDS ${PROJECT_SOURCE_DIR}/data/morvane.svg VERBATIM)
    list(APPEND site_files ${png})
endforeach()

set(service_worker ${MORVANE_WEB_SITE}/service-worker.js)
add_custom_command(OUTPUT ${service_worker}
    COMMAND ${MORVANE_NODE} ${PROJECT_SOURCE_DIR}/scripts/web-service-worker
            ${web_source}/service-worker.js.in ${service_worker} ${site_files}
    DEPENDS ${PROJECT_SOURCE_DIR}/scripts/web-service-worker ${web_source}/service-worker.js.in
            ${site_files}
    VERBATIM)

# The whole program in one page, with the licences.
add_custom_command(OUTPUT ${MORVANE_WEB_SINGLE_FILE}
    COMMAND ${MORVANE_NODE} ${PROJECT_SOURCE_DIR}/scripts/web-single-file ${MORVANE_WEB_PAGE}
            ${MORVANE_WEB_SINGLE_FILE} ${licence_files}
    DEPENDS ${PROJECT_SOURCE_DIR}/scripts/web-single-file ${page_files} ${licence_files}
    VERBATIM)

# Each file again as .gz and .br beside it, for a server that sends them as
# they are (nginx's gzip_static and brotli_static, for one). PNG does not
# shrink.
set(compressed_files)
foreach(file IN LISTS site_files service_worker)
    if(file MATCHES "\\.png$")
        continue()
    endif()
    add_custom_command(OUTPUT ${file}.gz ${file}.br
        COMMAND ${MORVANE_ZOPFLI} --gzip ${file}
        COMMAND ${MORVANE_BROTLI} --best --force --no-copy-stat --output=${file}.br ${file}
        DEPENDS ${file} VERBATIM)
    list(APPEND compressed_files ${file}.gz ${file}.br)
endforeach()
add_custom_target(morvane_web ALL DEPENDS ${site_files} ${service_worker} ${compressed_files}
    ${MORVANE_WEB_SINGLE_FILE})
