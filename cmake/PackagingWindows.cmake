# SPDX-License-Identifier: MIT
# The Windows deliveries: a zip to unpack anywhere and an installer made with
# NSIS, each with morvane.exe, the licence and a short read-me, in Windows'
# line ends. Needs WindowsResources.cmake first, for the icon and publisher.
install(TARGETS morvane RUNTIME DESTINATION .)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_BINARY_DIR}/LICENSE.txt NEWLINE_STYLE CRLF)
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/README.txt NEWLINE_STYLE CRLF @ONLY CONTENT
"Morvane @PROJECT_VERSION@

Morvane draws the triangle with corners (0, 0), (4, 1), (1, 4) and its image
under the affine map x' = -2x + y + 6, y' = -x + 2y + 5, over two coordinate
axes with decimal ticks.

Start morvane.exe. Two windows open side by side: the Control Panel with the
buttons Draw and Exit, and the drawing window Morvane with a white picture of
500 by 500 pixels. Draw plots the axes, the triangle in teal and its image in
purple; every click draws the scene again over the picture. Exit, or closing
the drawing window, ends the program; closing the control panel only hides
it. The windows keep their size in pixels at any display scaling; the labels
of the picture follow the display's resolution.

For 64-bit Windows.

@MORVANE_COPYRIGHT@. Free software under the MIT licence: see LICENSE.txt.
")
install(FILES ${PROJECT_BINARY_DIR}/LICENSE.txt ${PROJECT_BINARY_DIR}/README.txt DESTINATION .)

set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_VENDOR "${MORVANE_PUBLISHER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${MORVANE_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_BINARY_DIR}/LICENSE.txt)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Morvane)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Morvane)
# A Start-menu entry "Morvane" for morvane.exe.
set(CPACK_PACKAGE_EXECUTABLES morvane Morvane)

set(CPACK_NSIS_EXECUTABLE ${CMAKE_CURRENT_LIST_DIR}/makensis-amd64)
set(CPACK_NSIS_PACKAGE_NAME Morvane)
set(CPACK_NSIS_DISPLAY_NAME Morvane)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_MUI_ICON ${MORVANE_ICO})
set(CPACK_NSIS_MUI_UNIICON ${MORVANE_ICO})
# The icon of the Add/Remove Programs entry.
set(CPACK_NSIS_INSTALLED_ICON_NAME morvane.exe)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# For the machine when run by an administrator, else for the user alone
# (CPack's script then installs into the user's folders and registry): so
# no administrator's password is asked for.
set(CPACK_NSIS_DEFINES "RequestExecutionLevel highest")
# CPack's uninstaller leaves the publisher's key behind, empty.
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS
    "DeleteRegKey SHCTX \"Software\\${CPACK_PACKAGE_VENDOR}\\${CPACK_PACKAGE_INSTALL_REGISTRY_KEY}\"
    DeleteRegKey /ifempty SHCTX \"Software\\${CPACK_PACKAGE_VENDOR}\"")
# The values as written here, backslashes and quotes included.
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
include(CPack)
