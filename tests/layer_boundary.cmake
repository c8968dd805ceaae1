# SPDX-License-Identifier: MIT
# Builds one of the program's modules as the program builds it (the
# compiler, include directories and definitions of its target), once as it
# is and once with each forbidden header included first: a Qt header, and
# every header of the layer outside platform/vcl/, named by its room and by
# its path from the source tree. The first must build, every other must fail,
# and for the reason expected.
#
# cmake -DCOMPILER=... -DMODULE=pKavrilent1.cpp -DINCLUDES=a|b -DDEFINES=x|y -DSOURCE_DIR=... -DWORK_DIR=... -P layer_boundary.cmake

string(REPLACE "|" ";" includes "${INCLUDES}")
string(REPLACE "|" ";" defines "${DEFINES}")
set(flags -std=c++20 -fsyntax-only)
foreach(dir IN LISTS includes)
  list(APPEND flags -I${dir})
endforeach()
foreach(def IN LISTS defines)
  list(APPEND flags -D${def})
endforeach()
file(MAKE_DIRECTORY ${WORK_DIR})

file(GLOB_RECURSE internal RELATIVE ${SOURCE_DIR}/platform ${SOURCE_DIR}/platform/*.h)
list(FILTER internal EXCLUDE REGEX "^vcl/")
list(LENGTH internal internal_count)
if(internal_count EQUAL 0)
  message(FATAL_ERROR "no header outside platform/vcl/ found")
endif()

set(failures 0)
set(checked 0)
# Builds module with the line before it; expect is "" (must build) or a
# text the compiler's error must contain.
function(probe module line expect)
  string(MAKE_C_IDENTIFIER "${module}${line}" stem)
  set(file ${WORK_DIR}/${stem}.cpp)
  file(WRITE ${file} "${line}\n#include \"${SOURCE_DIR}/${module}\"\n")
  execute_process(COMMAND ${COMPILER} ${flags} ${file} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  math(EXPR n "${checked} + 1")
  set(checked ${n} PARENT_SCOPE)
  if(expect STREQUAL "")
    if(NOT result EQUAL 0)
      message(SEND_ERROR "${module} does not build as the program builds it:\n${out}")
      math(EXPR n "${failures} + 1")
      set(failures ${n} PARENT_SCOPE)
    endif()
  elseif(result EQUAL 0)
    message(SEND_ERROR "${module} builds with ${line}")
    math(EXPR n "${failures} + 1")
    set(failures ${n} PARENT_SCOPE)
  elseif(NOT out MATCHES "${expect}")
    message(SEND_ERROR "${module} with ${line} fails, but not for the reason expected (${expect}):\n${out}")
    math(EXPR n "${failures} + 1")
    set(failures ${n} PARENT_SCOPE)
  endif()
endfunction()

foreach(module ${MODULE})
  probe(${module} "" "")
  probe(${module} "#include <QWidget>" "QWidget: No such file")
  probe(${module} "#include <QtCore/QString>" "QString: No such file")
  foreach(header IN LISTS internal)
    probe(${module} "#include \"${header}\"" "internal to the platform layer")
    probe(${module} "#include \"${SOURCE_DIR}/platform/${header}\"" "internal to the platform layer")
  endforeach()
endforeach()

message(STATUS "${checked} builds of the program's modules, ${failures} not as they must be")
if(failures GREATER 0)
  message(FATAL_ERROR "the program's modules reach past the layer's public part")
endif()
