# SPDX-License-Identifier: MIT
# The browser's deliveries: the site (index.html and everything it loads,
# the web app manifest and the service worker), which any static web server
# serves as it is, and the whole program as one HTML file that opens from
# disk. Both are target morvane_web.
set(MORVANE_WEB_SITE ${PROJECT_BINARY_DIR}/site CACHE PATH "Where the site is built")
set(MORVANE_WEB_SINGLE_FILE ${PROJECT_BINARY_DIR}/morvane.html CACHE FILEPATH "Where the one-file program is built")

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

file(MAKE_DIRECTORY ${MORVANE_WEB_SITE})
# Site file NAME copied from SOURCE.
set(site_files)
function(morvane_site_copy name source)
    add_custom_command(OUTPUT ${MORVANE_WEB_SITE}/${name}
        COMMAND ${CMAKE_COMMAND} -E copy ${source} ${MORVANE_WEB_SITE}/${name}
        DEPENDS ${source} VERBATIM)
    set(site_files ${site_files} ${MORVANE_WEB_SITE}/${name} PARENT_SCOPE)
endfunction()

# Site file NAME made from SOURCE, a script or style of the page, without its
# comments and blanks (esbuild, from node_modules): the page reads the same,
# and the browser downloads less.
find_program(MORVANE_ESBUILD esbuild PATHS ${PROJECT_SOURCE_DIR}/node_modules/.bin NO_DEFAULT_PATH REQUIRED)
function(morvane_site_minify name source)
    add_custom_command(OUTPUT ${MORVANE_WEB_SITE}/${name}
        COMMAND ${MORVANE_ESBUILD} ${source} --minify-whitespace --log-level=warning
                "--banner:js=// SPDX-License-Identifier: MIT" "--banner:css=/* SPDX-License-Identifier: MIT */"
                --outfile=${MORVANE_WEB_SITE}/${name}
        DEPENDS ${source} VERBATIM)
    set(site_files ${site_files} ${MORVANE_WEB_SITE}/${name} PARENT_SCOPE)
endfunction()

morvane_site_copy(index.html ${web_source}/index.html)
# The page's modules, each of its *.js, and its style.
file(GLOB page_modules CONFIGURE_DEPENDS ${web_source}/*.js)
foreach(source IN LISTS page_modules ITEMS ${web_source}/morvane.css)
    get_filename_component(file ${source} NAME)
    morvane_site_minify(${file} ${source})
endforeach()
morvane_site_copy(manifest.webmanifest ${PROJECT_SOURCE_DIR}/data/web/manifest.webmanifest)
# The program's module; its .wasm is made with its .js.
add_custom_command(OUTPUT ${MORVANE_WEB_SITE}/morvane.js ${MORVANE_WEB_SITE}/morvane.wasm
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:morvane> $<TARGET_FILE_DIR:morvane>/morvane.wasm
            ${MORVANE_WEB_SITE}
    DEPENDS morvane $<TARGET_FILE:morvane> VERBATIM)
list(APPEND site_files ${MORVANE_WEB_SITE}/morvane.js ${MORVANE_WEB_SITE}/morvane.wasm)
# The label font of the picture and the page: its Latin-1 glyphs, with the
# hinting that the picture's glyphs are drawn by.
add_custom_command(OUTPUT ${MORVANE_WEB_SITE}/DejaVuSans.ttf
    COMMAND ${MORVANE_PYFTSUBSET} ${label_font} --unicodes=U+0020-007E,U+00A0-00FF --hinting
            --output-file=${MORVANE_WEB_SITE}/DejaVuSans.ttf
    DEPENDS ${label_font} VERBATIM)
list(APPEND site_files ${MORVANE_WEB_SITE}/DejaVuSans.ttf)
# The licences of what the site is made of.
morvane_site_copy(LICENSE.txt ${PROJECT_SOURCE_DIR}/LICENSE)
morvane_site_copy(FreeType-LICENSE.txt ${MORVANE_FREETYPE_LICENCE})
morvane_site_copy(DejaVuSans-LICENSE.txt ${label_font_licence})
# The icon: the drawing itself where the browser takes SVG, and the sizes of
# PNG that installing as an app asks for.
morvane_site_copy(morvane.svg ${PROJECT_SOURCE_DIR}/data/morvane.svg)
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

# The whole program in one page, made of the site's files.
add_custom_command(OUTPUT ${MORVANE_WEB_SINGLE_FILE}
    COMMAND ${MORVANE_NODE} ${PROJECT_SOURCE_DIR}/scripts/web-single-file ${MORVANE_WEB_SITE}
            ${MORVANE_WEB_SINGLE_FILE}
    DEPENDS ${PROJECT_SOURCE_DIR}/scripts/web-single-file ${site_files}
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
