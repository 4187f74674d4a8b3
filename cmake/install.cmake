# Installing pellox as a desktop tool: the program, its manual page, a desktop
# entry with the ".plx" file type and an icon, the example charts; and the Debian
# package of the same files (`make package`).
include(GNUInstallDirs)

# Installing and packaging never build: `make install` and `make package` build
# the program first, and the install check packages a test build whose other
# programs need not be built for it.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(PELLOX_SHARE ${PROJECT_SOURCE_DIR}/share)
configure_file(${PELLOX_SHARE}/pellox.1.in ${PROJECT_BINARY_DIR}/pellox.1 @ONLY)

install(TARGETS pellox RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_BINARY_DIR}/pellox.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PELLOX_SHARE}/pellox.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PELLOX_SHARE}/pellox-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME pellox.xml)
install(FILES ${PELLOX_SHARE}/icons/pellox.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PELLOX_SHARE}/icons/pellox.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The README's pictures, where its links find them.
file(GLOB pellox_pictures CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/images/*.png)
install(FILES ${pellox_pictures} DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs/images)
file(GLOB pellox_examples CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/examples/*.plx)
install(FILES ${pellox_examples} DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

# Installed straight into the system (not into a DESTDIR, not by CPack, which
# installs under a staging prefix of its own), the desktop's caches learn the new
# file type and entry at once; a Debian package gets the same from dpkg's triggers.
install(CODE "
  if(\"\$ENV{DESTDIR}\" STREQUAL \"\" AND \"\${CMAKE_INSTALL_PREFIX}\" STREQUAL \"${CMAKE_INSTALL_PREFIX}\")
    include(${PROJECT_SOURCE_DIR}/cmake/desktop_caches.cmake)
    pellox_refresh_desktop_caches(\"${CMAKE_INSTALL_FULL_DATADIR}\")
  endif()")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pellox)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor of synchronous reactive charts (automata and SyncCharts)")
# Under the summary line, which CPack puts first.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "pellox draws states and transitions with trigger conditions and actions,
declares signals, types, functions, constants, pre values and runs, stores
charts as .plx text files, writes Light Esterel modules and xfig drawings,
and checks charts for determinism, completeness and signal coherence, also
from the command line (pellox chart -check).")
set(PELLOX_MAINTAINER "pellox developers <pellox@localhost>"
    CACHE STRING "Maintainer named in the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PELLOX_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Arranging a chart loads Graphviz's "dot" layout as a plugin of libgvc, which
# the library dependencies found by dpkg-shlibdeps would not name on their own.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgvc6")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "fig2dev")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
