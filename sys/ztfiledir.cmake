# SPDX-License-Identifier: Zlib
zt_add_module(ztfiledir
  SOURCES       ztfiledir.cpp
  WIN32_SOURCES ztfiledir_win32.cpp
  POSIX_SOURCES ztfiledir_posix.cpp
  MODULES       ztassert)
