# SPDX-License-Identifier: MIT
# Cross build for 64-bit Windows with Debian's mingw-w64; the tests run under
# Wine (scripts/with-wine).
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/x86_64-w64-mingw32.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
# The posix-threads variant: the win32-threads one has no std::mutex, which
# GoogleTest needs.
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The W (UTF-16) API throughout: windows.h's names and macros mean their W
# kind. (-municode would do that too, but would also have the start-up code
# call wmain instead of the program's main.)
set(CMAKE_CXX_FLAGS_INIT "-DUNICODE -D_UNICODE")
set(CMAKE_RC_FLAGS_INIT "-DUNICODE -D_UNICODE")

# Everything linked in, so that no program needs a DLL beside it (the
# compiler's runtime and winpthreads included).
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# Boost is headers only: the machine's, through a folder that holds nothing
# but a link to them, so that no other header of the machine leaks into the
# cross build. Imported targets' folders are system folders (-isystem).
set(MORVANE_BOOST_INCLUDE "${CMAKE_BINARY_DIR}/boost-include")
file(MAKE_DIRECTORY "${MORVANE_BOOST_INCLUDE}")
file(CREATE_LINK /usr/include/boost "${MORVANE_BOOST_INCLUDE}/boost" SYMBOLIC)
set(Boost_INCLUDE_DIR "${MORVANE_BOOST_INCLUDE}" CACHE PATH "Boost's headers for the cross build")
set(Boost_NO_BOOST_CMAKE ON)

# GoogleTest from Debian's sources, built with this compiler.
set(MORVANE_GOOGLETEST_SOURCE /usr/src/googletest)

set(CMAKE_CROSSCOMPILING_EMULATOR wine)
