# SPDX-License-Identifier: Zlib
# Image and font loading: the TGA loader and the BMF font, two independent modules.
zt_add_module(zttgaldr
  SOURCES       zttgaldr.cpp
  WIN32_SOURCES zttgaldr_win32.cpp
  POSIX_SOURCES zttgaldr_posix.cpp
  MODULES       ztassert)
zt_add_module(ztbmffnt
  SOURCES       ztbmffnt.cpp
  WIN32_SOURCES ztbmffnt_win32.cpp
  POSIX_SOURCES ztbmffnt_posix.cpp
  MODULES       ztassert)
