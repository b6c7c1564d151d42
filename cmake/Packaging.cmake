# Installs the editor where desktops look for it and tarnel-phrases with its manual page beside
# it, and packs the installation as a Debian package. One reverse-DNS id names the desktop
# entry, the icon and the AppStream metadata, so that software centres and docks can tie them
# together.
include(GNUInstallDirs)

set(TARNEL_APP_ID org.tarnel.TarnelDemo)

install(TARGETS tarnel-demo tarnel-phrases RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_BINARY_DIR}/ui/tarnel-demo.1.gz ${PROJECT_BINARY_DIR}/cli/tarnel-phrases.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/res/desktop/${TARNEL_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/res/desktop/${TARNEL_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/res/icons/hicolor
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# Who answers for the package: the maintainer, the copyright file's contact and the changelog's
# signature.
set(TARNEL_MAINTAINER "Tarnel Demo App developers <tarnel-demo@tarnel.org>")
# The copyright file in the machine-readable format and the changelog, gzipped as a native
# package keeps it, where Debian's tools look for them.
set(TARNEL_PACKAGE_DOCS ${PROJECT_BINARY_DIR}/package-docs)
configure_file(${PROJECT_SOURCE_DIR}/res/debian/copyright.in ${TARNEL_PACKAGE_DOCS}/copyright @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/res/debian/changelog.in ${TARNEL_PACKAGE_DOCS}/changelog @ONLY)
add_custom_command(OUTPUT ${TARNEL_PACKAGE_DOCS}/changelog.gz
  COMMAND gzip -9 -n -c changelog > changelog.gz
  DEPENDS ${TARNEL_PACKAGE_DOCS}/changelog
  WORKING_DIRECTORY ${TARNEL_PACKAGE_DOCS})
add_custom_target(tarnel_package_changelog ALL DEPENDS ${TARNEL_PACKAGE_DOCS}/changelog.gz)
install(FILES ${TARNEL_PACKAGE_DOCS}/copyright ${TARNEL_PACKAGE_DOCS}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tarnel-demo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX ${TARNEL_PACKAGE_PREFIX})
set(CPACK_PACKAGE_NAME tarnel-demo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Tarnel)
set(CPACK_PACKAGE_CONTACT ${TARNEL_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TARNEL_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Editor for an input method's user phrase dictionary")
# Lines of at most 80 characters, as the package's description is shown on terminals.
set(CPACK_PACKAGE_DESCRIPTION
    "Tarnel Demo App edits userdef.txt, the plain text file of comp = phrase lines
in which an input method keeps the user's own phrases, through a list, a comp
box and a phrase box. tarnel-phrases checks, lists, edits, merges, imports and
exports the same file from the command line.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.tarnel.org/)
# The libraries come from what the executable links; Qt's window system plugins are loaded at
# run time, so no linker knows of them, yet without one the editor cannot open a window.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
# The phrases are mostly Chinese, which the desktop's fonts may not cover.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-microhei | fonts-noto-cjk")
set(CPACK_STRIP_FILES ON)
include(CPack)
