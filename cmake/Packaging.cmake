# SPDX-License-Identifier: MIT
# What `cmake --install` puts under the prefix, and the Debian package of it.
include(GNUInstallDirs)

install(TARGETS morvane)
install(FILES data/morvane.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/morvane-32.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps RENAME morvane.png)
install(FILES data/morvane.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES data/invalid.morvane.Morvane.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_CONTACT "Seed c2c3d6f8 maintainers <maintainers@users.noreply.c-seed-c2c3d6f8.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "draws a triangle and its image under an affine map")
set(CPACK_PACKAGE_DESCRIPTION "Morvane draws a small triangle and its image under a fixed affine map,
a mirrored and larger triangle, over the two coordinate axes. A control
panel beside the drawing window has two buttons: Draw draws the picture
and Exit ends the program.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads its X11 platform plugin at run time, where dpkg-shlibdeps cannot see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
set(CPACK_STRIP_FILES ON)
include(CPack)
