# SPDX-License-Identifier: MIT
# The program on Windows: the same two modules and form definition on the
# layer's Win32 implementation, linked statically into one executable that
# imports only Windows' own DLLs. Included by the root CMakeLists.txt when
# the target is Windows (the toolchain files in cmake/, presets
# windows-x64 and windows-x86); no Qt part is built.
enable_language(RC)
# Windows 7 and later; what came later is looked for at run time.
add_compile_definitions(UNICODE _UNICODE _WIN32_WINNT=0x0601 WINVER=0x0601)
add_link_options(-static -static-libgcc -static-libstdc++ $<$<CONFIG:Release,MinSizeRel>:-s>)

add_subdirectory(platform)

add_library(kavrilent STATIC uKavrilent1.cpp)
target_link_libraries(kavrilent PUBLIC vclwin)

# The glyphs as 32-bit bitmaps with alpha, made from the PNGs at build time.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(glyph_lines "")
set(glyph_bitmaps "")
foreach(kind retry cancel help close)
  foreach(size 16 24 32)
    set(bmp ${CMAKE_CURRENT_BINARY_DIR}/glyph-${kind}-${size}.bmp)
    add_custom_command(OUTPUT ${bmp}
      COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tools/pngtobmp.py
              ${PROJECT_SOURCE_DIR}/resources/glyph-${kind}-${size}.png ${bmp}
      DEPENDS ${PROJECT_SOURCE_DIR}/tools/pngtobmp.py ${PROJECT_SOURCE_DIR}/resources/glyph-${kind}-${size}.png
      VERBATIM)
    string(TOUPPER "GLYPH_${kind}_${size}" id)
    string(APPEND glyph_lines "${id} BITMAP \"${bmp}\"\n")
    list(APPEND glyph_bitmaps ${bmp})
  endforeach()
endforeach()

# The icon is the committed MAINICON.ico, which resources/README.md says how
# to make again from MAINICON.png (the same bytes each time).
set(program_rc ${CMAKE_CURRENT_BINARY_DIR}/pKavrilent1.rc)
file(CONFIGURE OUTPUT ${program_rc} CONTENT "// Generated from cmake/Windows.cmake
#include <windows.h>

MAINICON ICON \"${PROJECT_SOURCE_DIR}/resources/MAINICON.ico\"
uKavrilent1_dfm RCDATA \"${PROJECT_SOURCE_DIR}/uKavrilent1.dfm\"
${glyph_lines}
CREATEPROCESS_MANIFEST_RESOURCE_ID RT_MANIFEST \"${PROJECT_SOURCE_DIR}/resources/pKavrilent1.manifest\"

LANGUAGE LANG_GERMAN, SUBLANG_GERMAN
VS_VERSION_INFO VERSIONINFO
FILEVERSION ${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},0,0
PRODUCTVERSION ${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},0,0
FILEOS VOS_NT_WINDOWS32
FILETYPE VFT_APP
BEGIN
  BLOCK \"StringFileInfo\"
  BEGIN
    BLOCK \"040704B0\"
    BEGIN
      VALUE \"FileDescription\", \"Kavrilent-Doverarar (V1.0)\"
      VALUE \"FileVersion\", \"${PROJECT_VERSION}\"
      VALUE \"InternalName\", \"pKavrilent1\"
      VALUE \"OriginalFilename\", \"pKavrilent1.exe\"
      VALUE \"ProductName\", \"Kavrilent-Doverarar\"
      VALUE \"ProductVersion\", \"${PROJECT_VERSION}\"
    END
  END
  BLOCK \"VarFileInfo\"
  BEGIN
    VALUE \"Translation\", 0x0407, 1200
  END
END
")
set_source_files_properties(${program_rc} PROPERTIES OBJECT_DEPENDS
  "${glyph_bitmaps};${PROJECT_SOURCE_DIR}/uKavrilent1.dfm;${PROJECT_SOURCE_DIR}/resources/MAINICON.ico;${PROJECT_SOURCE_DIR}/resources/pKavrilent1.manifest")

# A program of the GUI subsystem: no console opens.
add_executable(pKavrilent1 WIN32 pKavrilent1.cpp ${program_rc})
target_link_libraries(pKavrilent1 PRIVATE kavrilent)
install(TARGETS pKavrilent1 RUNTIME DESTINATION .)

include(CTest)
if(BUILD_TESTING)
  add_subdirectory(tests/core)
  add_subdirectory(tests/win32core)
  # The probe, the launcher and the end-to-end checks under Wine.
  if(EXISTS ${PROJECT_SOURCE_DIR}/tests/win32/CMakeLists.txt)
    add_subdirectory(tests/win32)
  endif()
endif()
