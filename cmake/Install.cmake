# Installing and packaging: the programs and their data, the desktop entry,
# icon, AppStream metadata and manual pages; `cpack -G DEB` builds a package.
include(GNUInstallDirs)

set(TARVEL_APP_ID org.tarvel.Tarvel)
set(TARVEL_DIST ${CMAKE_SOURCE_DIR}/dist/linux)
set(TARVEL_MIME_DIR /usr/share/mime CACHE PATH "MIME database whose types the desktop entry claims")

# An installed program finds its data in the prefix it was built for when
# none lies beside it or in ../share/tarvel.
target_compile_definitions(tarvel_shell PRIVATE
  TARVEL_INSTALL_DATA_DIR="${CMAKE_INSTALL_FULL_DATADIR}/tarvel")

# The desktop entry claims the types of every extension the languages claim.
add_executable(tarvel-desktop-entry src/app/desktop/main.cpp)
target_link_libraries(tarvel-desktop-entry PRIVATE tarvel_core)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/dist)
set(TARVEL_DESKTOP_ENTRY ${CMAKE_BINARY_DIR}/dist/${TARVEL_APP_ID}.desktop)
add_custom_command(OUTPUT ${TARVEL_DESKTOP_ENTRY}
  COMMAND tarvel-desktop-entry ${TARVEL_DIST}/${TARVEL_APP_ID}.desktop.in ${TARVEL_MIME_DIR} ${TARVEL_DESKTOP_ENTRY}
  DEPENDS tarvel-desktop-entry ${TARVEL_DIST}/${TARVEL_APP_ID}.desktop.in)
add_custom_target(tarvel_desktop_entry ALL DEPENDS ${TARVEL_DESKTOP_ENTRY})

install(TARGETS tarvel tarvel-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tarvel PATTERN .keep EXCLUDE)
# The built manual, with its shortcut table, in place of its source.
install(FILES ${CMAKE_BINARY_DIR}/bin/help/index.html DESTINATION ${CMAKE_INSTALL_DATADIR}/tarvel/help)
install(FILES ${TARVEL_DESKTOP_ENTRY} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TARVEL_DIST}/${TARVEL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${TARVEL_DIST}/${TARVEL_APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 48 256)
  install(FILES ${TARVEL_DIST}/${TARVEL_APP_ID}-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${TARVEL_APP_ID}.png)
endforeach()
install(FILES ${TARVEL_DIST}/tarvel.1 ${TARVEL_DIST}/tarvel-cli.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The install test runs `cmake --install` on this build folder.
if(TARGET tst_install)
  add_dependencies(tst_install tarvel tarvel-cli tarvel_manual tarvel_desktop_entry)
  target_compile_definitions(tst_install PRIVATE
    TARVEL_CMAKE_COMMAND="${CMAKE_COMMAND}" TARVEL_BUILD_DIR="${CMAKE_BINARY_DIR}"
    TARVEL_APP_ID="${TARVEL_APP_ID}")
endif()

set(CPACK_PACKAGE_NAME tarvel)
set(CPACK_PACKAGE_VENDOR "The Tarvel developers")
set(CPACK_PACKAGE_CONTACT "The Tarvel developers <tarvel@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tabbed text editor for plain text and program source")
set(CPACK_PACKAGE_DESCRIPTION "Tarvel edits plain text and program source in tabs, with syntax\nhighlighting, eight encodings with an emphasis on Cyrillic text, search and\nreplace, block and paragraph operations, macros, printing and HTML/RTF export.")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://tarvel.example.org)
# The libraries come from the programs' own links; the platform plugin that
# draws the window is loaded at run time, so it is named here.
find_program(TARVEL_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(TARVEL_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6widgets6, libqt6printsupport6, libqt6network6, libqt6gui6, libqt6core6, libqscintilla2-qt6-15, libicu72, libpcre2-8-0, libfontconfig1, libstdc++6, qt6-qpa-plugins")
endif()
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core, shared-mime-info, desktop-file-utils")
include(CPack)
