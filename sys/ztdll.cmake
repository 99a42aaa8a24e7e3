# SPDX-License-Identifier: Zlib
zt_add_module(ztdll
  SOURCES       ztdll.cpp
  WIN32_SOURCES ztdll_win32.cpp
  POSIX_SOURCES ztdll_posix.cpp
  MODULES       ztassert
  WIN32_LIBS    kernel32
  POSIX_LIBS    ${CMAKE_DL_LIBS})
