# SPDX-License-Identifier: MIT
# What `cmake --install` puts under the prefix, and the Debian package of it.
include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/DebianDocs.cmake)

set(CPACK_PACKAGE_CONTACT "Seed c2c3d6f8 maintainers <maintainers@users.noreply.c-seed-c2c3d6f8.example>")

install(TARGETS morvane)
# Stripping leaves the compilers' notes in .comment, which Debian's packages
# do not carry (lintian: binary-has-unneeded-section).
install(CODE "execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/morvane\" COMMAND_ERROR_IS_FATAL ANY)")
install(FILES data/morvane.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/morvane-32.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps RENAME morvane.png)
install(FILES data/morvane.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES data/invalid.morvane.Morvane.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS data/morvane.1)
morvane_gzip(${PROJECT_SOURCE_DIR}/data/morvane.1 ${PROJECT_BINARY_DIR}/morvane.1.gz)
install(FILES ${PROJECT_BINARY_DIR}/morvane.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

morvane_debian_copyright(${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_BINARY_DIR}/copyright)
morvane_debian_changelog(${PROJECT_SOURCE_DIR}/CHANGELOG.md "${CPACK_PACKAGE_CONTACT}" ${PROJECT_BINARY_DIR}/changelog)
morvane_gzip(${PROJECT_BINARY_DIR}/changelog ${PROJECT_BINARY_DIR}/changelog.gz)
install(FILES ${PROJECT_BINARY_DIR}/copyright ${PROJECT_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "draws a triangle and its image under an affine map")
set(CPACK_PACKAGE_DESCRIPTION "Morvane draws a small triangle and its image under a fixed affine map,
a mirrored and larger triangle, over the two coordinate axes. A control
panel beside the drawing window has two buttons: Draw draws the picture
and Exit ends the program.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads its X11 platform plugin at run time, where dpkg-shlibdeps cannot see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
set(CPACK_STRIP_FILES ON)
include(CPack)
