# SPDX-License-Identifier: Zlib
zt_add_module(ztassert
  SOURCES       ztassert.cpp
  WIN32_SOURCES ztassert_win32.cpp
  POSIX_SOURCES ztassert_posix.cpp
  WIN32_LIBS    user32 kernel32)
