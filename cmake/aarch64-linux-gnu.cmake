# SPDX-License-Identifier: MIT
# Cross build for 64-bit ARM with Debian's aarch64-linux-gnu compiler, against
# the arm64 packages that `scripts/install-deps --arm64 SYSROOT` unpacks; the
# tests run under qemu. Qt's build tools (moc, rcc) are the machine's own.
#   cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
#         -DMORVANE_ARM64_SYSROOT=build-arm64/sysroot
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

if(NOT MORVANE_ARM64_SYSROOT)
    message(FATAL_ERROR "Set MORVANE_ARM64_SYSROOT to the folder of scripts/install-deps --arm64")
endif()
get_filename_component(MORVANE_ARM64_SYSROOT "${MORVANE_ARM64_SYSROOT}" ABSOLUTE)
# try_compile projects see the sysroot too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MORVANE_ARM64_SYSROOT)
set(CMAKE_SYSROOT "${MORVANE_ARM64_SYSROOT}")

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(ENV{PKG_CONFIG_SYSROOT_DIR} "${CMAKE_SYSROOT}")
set(ENV{PKG_CONFIG_LIBDIR}
    "${CMAKE_SYSROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${CMAKE_SYSROOT}/usr/share/pkgconfig")

set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)

# Libraries the arm64 Qt needs only indirectly are found in the sysroot too.
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-Wl,-rpath-link,${CMAKE_SYSROOT}/usr/lib/aarch64-linux-gnu:${CMAKE_SYSROOT}/lib/aarch64-linux-gnu")

# ctest runs the test programs under qemu with the sysroot's libraries;
# files that are not in the sysroot, such as the fonts, are the machine's.
# Qt is told where its plugins are, as qemu does not redirect Qt's check
# (faccessat) of the built-in path into the sysroot.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static -L "${CMAKE_SYSROOT}"
    -E "QT_PLUGIN_PATH=${CMAKE_SYSROOT}/usr/lib/aarch64-linux-gnu/qt6/plugins")
