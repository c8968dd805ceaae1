# SPDX-License-Identifier: MIT
# The rooms that are the same on every platform: the public API's own code
# and the form reader. Neither names a toolkit; what the reader needs of the
# platform it asks through formreader/FormHost.h.

# vcl: the public, VCL-like API. Its headers compile without Qt; its own
# code needs none.
add_library(vcl STATIC vcl/Application.cpp vcl/Classes.cpp vcl/SysUtils.cpp)
target_include_directories(vcl PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})

# formreader: the form definition read into a form's controls. It sits above
# the form and the controls; the implementation links it in as the form's
# definition reader.
add_library(vcl_formreader STATIC formreader/FormParser.cpp formreader/FormBuilder.cpp)
target_link_libraries(vcl_formreader PUBLIC vcl PRIVATE vcl_core_internal)
