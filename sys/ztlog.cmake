# SPDX-License-Identifier: Zlib
zt_add_module(ztlog
  SOURCES       ztlog.cpp
  WIN32_SOURCES ztlog_win32.cpp
  POSIX_SOURCES ztlog_posix.cpp
  MODULES       ztassert
  WIN32_LIBS    kernel32)
