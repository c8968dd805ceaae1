# SPDX-License-Identifier: MIT
# The rooms that are the same on every platform: the public API's own code
# and the form reader. Neither names a toolkit; what the reader needs of the
# platform it asks through formreader/FormHost.h.

# vcl: the public, VCL-like API. Its headers compile without Qt; its own
# code needs none.
add_library(vcl STATIC vcl/Application.cpp vcl/Classes.cpp vcl/SysUtils.cpp)
target_include_directories(vcl PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})

# The halves of the control classes that are the same on every platform.
# They call the platform's half (a font applied, a form closed), so each
# implementation's library compiles them in, beside its own half, rather
# than the vcl library, which would then need the implementation.
set(vcl_controls_core vcl/BitBtn.cpp vcl/Controls.cpp vcl/Form.cpp vcl/Memo.cpp vcl/Panel.cpp)

# formreader: the form definition read into a form's controls. It sits above
# the form and the controls; the implementation links it in as the form's
# definition reader.
add_library(vcl_formreader STATIC formreader/FormParser.cpp formreader/FormBuilder.cpp)
target_link_libraries(vcl_formreader PUBLIC vcl PRIVATE vcl_core_internal)
