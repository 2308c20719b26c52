# SPDX-License-Identifier: MIT
# The browser build with Debian's Emscripten, configured through emcmake,
# whose toolchain file is Emscripten's own:
#   emcmake cmake -S . -B build-web/build -G Ninja
# Included before any target, so that every library gets these flags.

# emcmake's emulator passes --experimental-wasm-threads, which node 20
# rejects; the node programs need no flag.
find_program(MORVANE_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${MORVANE_NODE} CACHE FILEPATH "Runs the programs built for node" FORCE)

# emcc's linker runs node scripts that need Debian's node modules.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# Boost is headers only: the machine's, through a folder that holds nothing
# but a link to them, so that no other header of the machine gets into the
# build.
set(MORVANE_BOOST_INCLUDE "${CMAKE_BINARY_DIR}/boost-include")
file(MAKE_DIRECTORY "${MORVANE_BOOST_INCLUDE}")
file(CREATE_LINK /usr/include/boost "${MORVANE_BOOST_INCLUDE}/boost" SYMBOLIC)
set(Boost_INCLUDE_DIR "${MORVANE_BOOST_INCLUDE}" CACHE PATH "Boost's headers for the browser build")
set(Boost_NO_BOOST_CMAKE ON)

# WebAssembly's own exceptions: smaller and faster than the JavaScript
# emulation, and the program's errors are exceptions.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# Boost throws its errors as they are (caught as the same standard types),
# without the wrapper that copies them to another thread, nor the file, line
# and function names: the software Extended checks its own errors first, so
# Boost's are not expected, and their code and names were downloaded for
# nothing.
add_compile_definitions(BOOST_EXCEPTION_DISABLE BOOST_DISABLE_CURRENT_LOCATION)

# GoogleTest from Debian's sources, built with emcc.
set(MORVANE_GOOGLETEST_SOURCE /usr/src/googletest)

# A program that node runs. Emscripten 3.1.6's loader fails under node 20
# when it compiles the module asynchronously from a file.
function(morvane_node_program target)
    target_link_options(${target} PRIVATE -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0)
endfunction()

# A program that a page starts: an ES module whose default export is the
# module's factory, which the page imports and calls with what the backend
# needs (src/platform/web/boot.js); nothing of it goes on the page's window.
# Its download is kept small where that measured no slower
# (docs/performance.md, "Download sizes"): Emscripten's small allocator,
# and the last pass over the whole module (binaryen's) for size; the code
# itself is compiled for speed.
function(morvane_page_program target)
    target_link_options(${target} PRIVATE -sMODULARIZE=1 -sEXPORT_ES6=1 -sEXPORT_NAME=createMorvane
                                          -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sMALLOC=emmalloc -Oz)
endfunction()
