# SPDX-License-Identifier: MIT
# The platform layer's sources: what every backend shares, then the files of
# the backend for the target system: Win32 on Windows, the page's own
# windows in a browser (Emscripten) and Qt elsewhere.
# Sets MORVANE_BACKEND and MORVANE_PLATFORM_SOURCES.
set(MORVANE_PLATFORM_DIR ${CMAKE_CURRENT_LIST_DIR}/../src/platform)
if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
    set(MORVANE_BACKEND win32)
elseif(CMAKE_SYSTEM_NAME STREQUAL "Emscripten")
    set(MORVANE_BACKEND web)
else()
    set(MORVANE_BACKEND qt)
endif()
set(MORVANE_PLATFORM_SOURCES
    ${MORVANE_PLATFORM_DIR}/Application.cpp
    ${MORVANE_PLATFORM_DIR}/Exploring.cpp
    ${MORVANE_PLATFORM_DIR}/Forms.cpp
    ${MORVANE_PLATFORM_DIR}/Graphics.cpp
    ${MORVANE_PLATFORM_DIR}/${MORVANE_BACKEND}/Application.cpp
    ${MORVANE_PLATFORM_DIR}/${MORVANE_BACKEND}/Forms.cpp
    ${MORVANE_PLATFORM_DIR}/${MORVANE_BACKEND}/Graphics.cpp)
# Windows' accessible objects stand apart from the forms they answer for,
# and the picture's exploring from its window.
if(MORVANE_BACKEND STREQUAL "win32")
    list(APPEND MORVANE_PLATFORM_SOURCES ${MORVANE_PLATFORM_DIR}/win32/Accessibility.cpp
                                         ${MORVANE_PLATFORM_DIR}/win32/Exploring.cpp)
endif()
# Win32's forms in files of one concern beside Forms.cpp: the form's window
# and the window classes, its scrolling, and text conversion.
if(MORVANE_BACKEND STREQUAL "win32")
    list(APPEND MORVANE_PLATFORM_SOURCES ${MORVANE_PLATFORM_DIR}/win32/FormWindow.cpp
        ${MORVANE_PLATFORM_DIR}/win32/Scrolling.cpp ${MORVANE_PLATFORM_DIR}/win32/Text.cpp)
endif()
# The page's tree of a picture's parts.
if(MORVANE_BACKEND STREQUAL "web")
    list(APPEND MORVANE_PLATFORM_SOURCES ${MORVANE_PLATFORM_DIR}/web/Exploring.cpp)
endif()
