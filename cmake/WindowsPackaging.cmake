# SPDX-License-Identifier: MIT
# Shipping the Windows build: "msi", an installer for roll-outs (wixl from
# Debian's msitools), and "zip", the program alone. Both are built with the
# program where wixl is found, into the build folder:
#   Kavrilent-Doverarar-1.0-x64.msi (x86 for the 32-bit build)
#   Kavrilent-Doverarar-1.0-x64.zip

if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(MSI_ARCH x86)
  set(MSI_WIN64 no)
  set(MSI_PROGRAM_FILES ProgramFilesFolder)
  # One pair of component codes for each architecture: their files lie in
  # different folders.
  set(MSI_PROGRAM_GUID 07CB7C8C-CC3D-4660-9D10-196BA382DF82)
  set(MSI_SHORTCUT_GUID 656D9AA1-4FE1-45E8-BB99-C22ED98B8269)
else()
  set(MSI_ARCH x64)
  set(MSI_WIN64 yes)
  set(MSI_PROGRAM_FILES ProgramFiles64Folder)
  set(MSI_PROGRAM_GUID E047F99F-B01B-46BD-A090-94B49AE06809)
  set(MSI_SHORTCUT_GUID 5CA17EC1-E7C8-4119-96EF-AD2FC13BC803)
endif()
# The same product on both architectures, for upgrades.
set(MSI_UPGRADE_CODE 01321985-16D0-4DCC-9903-F1F306B71304)
set(MSI_ICON ${PROJECT_SOURCE_DIR}/resources/MAINICON.ico)
set(package_name Kavrilent-Doverarar-${PROJECT_VERSION}-${MSI_ARCH})
# wixl takes the files by names relative to where it runs: the program and
# the icon are staged beside the definition.
set(msi_dir ${CMAKE_BINARY_DIR}/msi)
configure_file(${PROJECT_SOURCE_DIR}/cmake/kavrilent.wxs.in ${msi_dir}/kavrilent.wxs @ONLY)

set(KAVRILENT_MSI_FILE ${CMAKE_BINARY_DIR}/${package_name}.msi)
set(KAVRILENT_ZIP_FILE ${CMAKE_BINARY_DIR}/${package_name}.zip)
find_program(WIXL wixl)
if(WIXL)
  add_custom_command(OUTPUT ${KAVRILENT_MSI_FILE}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:pKavrilent1> ${msi_dir}/pKavrilent1.exe
    COMMAND ${CMAKE_COMMAND} -E copy ${MSI_ICON} ${msi_dir}/MAINICON.ico
    COMMAND ${WIXL} --arch ${MSI_ARCH} -o ${KAVRILENT_MSI_FILE} kavrilent.wxs
    WORKING_DIRECTORY ${msi_dir}
    DEPENDS pKavrilent1 ${msi_dir}/kavrilent.wxs ${MSI_ICON}
    COMMENT "Windows installer ${package_name}.msi"
    VERBATIM)
  add_custom_target(msi ALL DEPENDS ${KAVRILENT_MSI_FILE})
else()
  add_custom_target(msi COMMAND ${CMAKE_COMMAND} -E echo "msi needs wixl (Debian package wixl)" COMMAND false)
endif()
add_custom_command(OUTPUT ${KAVRILENT_ZIP_FILE}
  COMMAND ${CMAKE_COMMAND} -E tar cf ${KAVRILENT_ZIP_FILE} --format=zip $<TARGET_FILE_NAME:pKavrilent1>
  WORKING_DIRECTORY $<TARGET_FILE_DIR:pKavrilent1>
  DEPENDS pKavrilent1
  COMMENT "The program alone, ${package_name}.zip"
  VERBATIM)
add_custom_target(zip ALL DEPENDS ${KAVRILENT_ZIP_FILE})
