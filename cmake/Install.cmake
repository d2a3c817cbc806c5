# A normal Linux application layout, and a Debian package whose Depends are computed from the
# libraries the binaries link (dpkg-shlibdeps), never listed by hand.
install(TARGETS kelpad kelpad-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES data/net.ostbrook.Kelpad.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/net.ostbrook.Kelpad.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES data/icons/net.ostbrook.Kelpad.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES data/man/kelpad.1 data/man/kelpad-cli.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES docs/custom-languages.md DESTINATION ${CMAKE_INSTALL_DOCDIR} OPTIONAL)

set(CPACK_PACKAGE_NAME kelpad)
set(CPACK_PACKAGE_VENDOR Ostbrook)
set(CPACK_PACKAGE_CONTACT "Ostbrook <kelpad@ostbrook.net>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Editor for plain text and source code")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Plugins are loaded, not linked, so dpkg-shlibdeps cannot see them: the SVG icon and the
# desktop platform integration.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, qt6-qpa-plugins")
set(CPACK_STRIP_FILES ON)
include(CPack)
