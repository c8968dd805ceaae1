# Desktop integration files and the Debian package.
# Included from the top-level CMakeLists.txt after the program's install rule.

include(GNUInstallDirs)

set(KAVRILENT_DEB_NAME kavrilent)
set(kavrilent_data ${PROJECT_SOURCE_DIR}/data)

# Desktop files go into the same (default) component as the program, so that
# a plain install of that component is a complete desktop installation.
install(FILES ${kavrilent_data}/${KAVRILENT_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${kavrilent_data}/${KAVRILENT_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/resources/MAINICON.png
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps
  RENAME ${KAVRILENT_APP_ID}.png)
install(FILES ${PROJECT_SOURCE_DIR}/resources/MAINICON.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
  RENAME ${KAVRILENT_APP_ID}.svg)

# Debian wants manual pages and its changelog compressed, without a
# timestamp (-n) so that rebuilds give the same bytes.
find_program(GZIP_EXECUTABLE gzip REQUIRED)
set(kavrilent_gz_dir ${PROJECT_BINARY_DIR}/packaging)
set(kavrilent_gz_files)
foreach(doc "pKavrilent1.1" "changelog.Debian")
  set(gz ${kavrilent_gz_dir}/${doc}.gz)
  add_custom_command(OUTPUT ${gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${kavrilent_gz_dir}
    COMMAND ${CMAKE_COMMAND} -E copy ${kavrilent_data}/${doc} ${kavrilent_gz_dir}/${doc}
    COMMAND ${GZIP_EXECUTABLE} -9nf ${kavrilent_gz_dir}/${doc}
    DEPENDS ${kavrilent_data}/${doc}
    COMMENT "Compressing ${doc}"
    VERBATIM)
  list(APPEND kavrilent_gz_files ${gz})
endforeach()
add_custom_target(kavrilent_compressed_docs ALL DEPENDS ${kavrilent_gz_files})

install(FILES ${kavrilent_gz_dir}/pKavrilent1.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Files only the Debian package carries: Debian policy puts them under
# /usr/share/doc/<package>.
install(FILES ${kavrilent_data}/copyright ${kavrilent_gz_dir}/changelog.Debian.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${KAVRILENT_DEB_NAME}
  COMPONENT debian)
install(FILES ${kavrilent_data}/lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
  RENAME ${KAVRILENT_DEB_NAME}
  COMPONENT debian)

# CPack: `cmake --build <dir> --target package` writes the .deb into <dir>.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${KAVRILENT_DEB_NAME})
set(CPACK_PACKAGE_VENDOR "Kavrilent-Team")
set(CPACK_PACKAGE_CONTACT "Kavrilent-Team <kavrilent@example.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_HOMEPAGE_URL "https://example.org/kavrilent/")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "teaching program comparing three kinds of loop")
set(CPACK_PACKAGE_DESCRIPTION
"Kavrilent-Doverarar is a German-language teaching program for computer
science classes. It adds up the numbers from 1 to 10 in three ways and
shows that each arrives at 55: with a counted loop (for), with a loop
that tests after its body (repeat) and with a loop that tests before its
body (while). For each loop it shows the sum, a description and the
source code.

Kavrilent-Doverarar ist ein deutschsprachiges Lernprogramm für den
Informatikunterricht. Es addiert die Zahlen von 1 bis 10 mit einer
Zählschleife, einer nachprüfenden und einer vorprüfenden Schleife.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Policy permissions, whatever the builder's umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_PACKAGE_NAME ${KAVRILENT_DEB_NAME})
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Kavrilent-Team <kavrilent@example.org>")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${CPACK_PACKAGE_HOMEPAGE_URL})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so dpkg-shlibdeps cannot see them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")
# Native Wayland needs Qt's Wayland plugin; X11 and XWayland do not. The
# bitmap face is missing from newer releases; without it the program draws
# a condensed stand-in face at the same text extents.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wine, qt6-translations-l10n, qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
