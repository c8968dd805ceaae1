# SPDX-License-Identifier: MIT
# Cross-compiling for another Debian architecture with Debian's cross
# compiler and that architecture's multiarch libraries, the programs the
# build runs and the tests under qemu-user:
#
#   cmake -S . -B build-arm64 -G Ninja --toolchain cmake/debian-cross.cmake -DDEB_HOST_ARCH=arm64
#
# The names come from dpkg-architecture, so any architecture Debian has a
# cross compiler for works the same (armhf for older Raspberry Pi boards).
if(NOT DEB_HOST_ARCH)
  set(DEB_HOST_ARCH $ENV{DEB_HOST_ARCH})
endif()
if(NOT DEB_HOST_ARCH)
  message(FATAL_ERROR "Name the Debian architecture to build for: -DDEB_HOST_ARCH=arm64")
endif()
# The compiler checks read this file again, in a project of their own.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES DEB_HOST_ARCH)

find_program(DPKG_ARCHITECTURE dpkg-architecture REQUIRED)
function(kavrilent_deb_arch variable out)
  execute_process(COMMAND ${DPKG_ARCHITECTURE} -a${DEB_HOST_ARCH} -q${variable}
    OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE result)
  if(NOT result EQUAL 0 OR NOT value)
    message(FATAL_ERROR "dpkg-architecture knows no architecture ${DEB_HOST_ARCH}")
  endif()
  set(${out} ${value} PARENT_SCOPE)
endfunction()
kavrilent_deb_arch(DEB_HOST_GNU_TYPE triplet)
kavrilent_deb_arch(DEB_HOST_GNU_CPU cpu)

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${cpu})
set(CMAKE_C_COMPILER ${triplet}-gcc)
set(CMAKE_CXX_COMPILER ${triplet}-g++)
set(PKG_CONFIG_EXECUTABLE ${triplet}-pkg-config CACHE FILEPATH "pkg-config for ${DEB_HOST_ARCH}")
find_program(KAVRILENT_EMULATOR qemu-${cpu})
if(KAVRILENT_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KAVRILENT_EMULATOR})
else()
  message(FATAL_ERROR "qemu-${cpu} not found: the build runs a tool it builds (apt-get install qemu-user)")
endif()
