# SPDX-License-Identifier: MIT
# win32: the public classes on the plain Win32 API and its standard
# controls, named Win + the public header's name.
add_library(vcl_win32 STATIC
  win32/WinAccessible.cpp
  win32/WinApplication.cpp
  win32/WinBitBtn.cpp
  win32/WinControls.cpp
  win32/WinDialogs.cpp
  win32/WinEdit.cpp
  win32/WinForm.cpp
  win32/WinFormHost.cpp
  win32/WinGraphics.cpp
  win32/WinGroupBox.cpp
  win32/WinLabel.cpp
  win32/WinMemo.cpp
  win32/WinPanel.cpp
  ${vcl_controls_core})
target_link_libraries(vcl_win32 PUBLIC vcl PRIVATE vcl_core_internal
  comctl32 ole32 oleaut32 oleacc uuid msimg32 gdi32 user32)

# What the program links: the public headers, and the rest for linking
# alone. The reader builds the implementation's controls and the
# implementation registers the reader: the two are linked as one group.
add_library(vclwin INTERFACE)
target_link_libraries(vclwin INTERFACE vcl "$<LINK_ONLY:$<LINK_GROUP:RESCAN,vcl_formreader,vcl_win32>>")
