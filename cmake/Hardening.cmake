# SPDX-License-Identifier: MIT
# Hardened executables on both desktop systems. Included before the targets,
# so that every library linked into the program gets the same flags.
# WebAssembly has none of these flags: its code is not in its memory, and
# its calls return through a stack of their own.
if(MORVANE_BACKEND STREQUAL "web")
    return()
endif()
if(MORVANE_BACKEND STREQUAL "win32")
    # ASLR (64-bit too) and DEP, which the loader reads from the PE header.
    add_link_options(LINKER:--dynamicbase LINKER:--nxcompat LINKER:--high-entropy-va)
    return()
endif()

# Debian's: the flags that dpkg-buildflags adds with every hardening feature
# on, that is those of hardening=+all less those of hardening=-all. The
# optimisation and debug flags stay the build type's.
find_program(MORVANE_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
function(morvane_hardening_flags variable result)
    foreach(features +all -all)
        execute_process(
            COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=${features}
                    ${MORVANE_DPKG_BUILDFLAGS} --get ${variable}
            OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
        separate_arguments(flags${features} UNIX_COMMAND "${flags}")
    endforeach()
    list(REMOVE_ITEM flags+all ${flags-all})
    set(${result} ${flags+all} PARENT_SCOPE)
endfunction()
morvane_hardening_flags(CPPFLAGS MORVANE_HARDENING_CPPFLAGS)
morvane_hardening_flags(CXXFLAGS MORVANE_HARDENING_CXXFLAGS)
morvane_hardening_flags(LDFLAGS MORVANE_HARDENING_LDFLAGS)

# Position-independent executables: GCC's default on Debian, asked for here
# all the same.
include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

# AddressSanitizer checks every access itself, and _FORTIFY_SOURCE's
# replacements would hide some from it; glibc wants optimisation for it.
if(NOT MORVANE_SANITIZE)
    add_compile_options("$<$<NOT:$<CONFIG:Debug>>:${MORVANE_HARDENING_CPPFLAGS};${MORVANE_HARDENING_CXXFLAGS}>")
    add_link_options(${MORVANE_HARDENING_LDFLAGS})
endif()
