# SPDX-License-Identifier: MIT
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
set(kavrilent_debian ${PROJECT_SOURCE_DIR}/debian)
set(kavrilent_gz_dir ${PROJECT_BINARY_DIR}/packaging)
set(kavrilent_gz_files)
function(kavrilent_gzip source name)
  set(gz ${kavrilent_gz_dir}/${name}.gz)
  add_custom_command(OUTPUT ${gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${kavrilent_gz_dir}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${kavrilent_gz_dir}/${name}
    COMMAND ${GZIP_EXECUTABLE} -9nf ${kavrilent_gz_dir}/${name}
    DEPENDS ${source}
    COMMENT "Compressing ${name}"
    VERBATIM)
  set(kavrilent_gz_files ${kavrilent_gz_files} ${gz} PARENT_SCOPE)
endfunction()
kavrilent_gzip(${kavrilent_data}/pKavrilent1.1 pKavrilent1.1)
kavrilent_gzip(${kavrilent_debian}/changelog changelog.Debian)
add_custom_target(kavrilent_compressed_docs ALL DEPENDS ${kavrilent_gz_files})

install(FILES ${kavrilent_gz_dir}/pKavrilent1.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The page is found under the package's name too (`man kavrilent`), by a
# link as Debian's policy prefers it to a .so page.
file(MAKE_DIRECTORY ${kavrilent_gz_dir})
file(CREATE_LINK pKavrilent1.1.gz ${kavrilent_gz_dir}/${KAVRILENT_DEB_NAME}.1.gz SYMBOLIC)
install(FILES ${kavrilent_gz_dir}/${KAVRILENT_DEB_NAME}.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# What the quick CPack package adds from debian/, where dh puts them
# itself in the Debian package; so not part of a plain install.
install(FILES ${kavrilent_debian}/copyright ${kavrilent_gz_dir}/changelog.Debian.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${KAVRILENT_DEB_NAME}
  COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES ${kavrilent_debian}/${KAVRILENT_DEB_NAME}.lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
  RENAME ${KAVRILENT_DEB_NAME}
  COMPONENT debian EXCLUDE_FROM_ALL)

# CPack: `cmake --build <dir> --target package` writes a .deb of this build
# into <dir>. Its description, relations and version are those of
# debian/control and debian/changelog, read with dpkg's own modules.
find_program(PERL_EXECUTABLE perl)
set(kavrilent_fields ${PROJECT_BINARY_DIR}/packaging/debian-fields.cmake)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${kavrilent_debian}/control ${kavrilent_debian}/changelog)
if(PERL_EXECUTABLE)
  file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/packaging)
  execute_process(COMMAND ${PERL_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/debian-fields.pl
      ${kavrilent_debian} ${KAVRILENT_DEB_NAME} ${kavrilent_fields}
    RESULT_VARIABLE fields_result ERROR_VARIABLE fields_error)
endif()
if(NOT PERL_EXECUTABLE OR NOT fields_result EQUAL 0)
  message(STATUS "No CPack package: debian/control needs perl and dpkg-dev to be read ${fields_error}")
  return()
endif()
include(${kavrilent_fields})
string(REGEX MATCH "[^-]+$" kavrilent_deb_revision "${KAVRILENT_DEB_VERSION}")
if(NOT KAVRILENT_DEB_VERSION STREQUAL "${PROJECT_VERSION}-${kavrilent_deb_revision}")
  message(FATAL_ERROR "debian/changelog is at ${KAVRILENT_DEB_VERSION}, the project at ${PROJECT_VERSION}")
endif()

set(CPACK_GENERATOR DEB)
# One package of both components: the debian component is left out of a
# plain install, and only a component install takes it.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_PACKAGE_NAME ${KAVRILENT_DEB_NAME})
set(CPACK_PACKAGE_VENDOR "Kavrilent-Team")
set(CPACK_PACKAGE_CONTACT ${KAVRILENT_DEB_MAINTAINER})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_HOMEPAGE_URL ${KAVRILENT_DEB_HOMEPAGE})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${KAVRILENT_DEB_SUMMARY})
set(CPACK_PACKAGE_DESCRIPTION ${KAVRILENT_DEB_DESCRIPTION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Policy permissions, whatever the builder's umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_PACKAGE_NAME ${KAVRILENT_DEB_NAME})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${kavrilent_deb_revision})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Cross-built, the package is for the compiler's architecture; CPack would
# ask dpkg for the build machine's.
if(CMAKE_CROSSCOMPILING AND CMAKE_LIBRARY_ARCHITECTURE)
  execute_process(COMMAND dpkg-architecture -t${CMAKE_LIBRARY_ARCHITECTURE} -qDEB_HOST_ARCH
    OUTPUT_VARIABLE kavrilent_deb_arch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT kavrilent_deb_arch)
    message(FATAL_ERROR "dpkg-architecture knows no Debian architecture for ${CMAKE_LIBRARY_ARCHITECTURE}")
  endif()
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${kavrilent_deb_arch})
endif()
set(CPACK_DEBIAN_PACKAGE_SECTION ${KAVRILENT_DEB_SECTION})
set(CPACK_DEBIAN_PACKAGE_PRIORITY ${KAVRILENT_DEB_PRIORITY})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${KAVRILENT_DEB_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${KAVRILENT_DEB_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS ${KAVRILENT_DEB_DEPENDS})
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS ${KAVRILENT_DEB_RECOMMENDS})
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
