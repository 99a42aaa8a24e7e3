# SPDX-License-Identifier: Zlib
# Surface client: a receiver of the window application that presents a 32-bit pixel surface.
zt_add_module(ztsurfcl
  SOURCES       ztsurfcl.cpp
  WIN32_SOURCES ztsurfcl_win32.cpp
  POSIX_SOURCES ztsurfcl_x11.cpp
  MODULES       ztwinapp ztassert
  WIN32_LIBS    gdi32 user32
  POSIX_LIBS    Xext X11)
# The per-pixel conversion of the X11 presentation vectorises only from -O3 on with GCC.
if(ZT_BACKEND STREQUAL "posix")
  set_source_files_properties(ztsurfcl_x11.cpp PROPERTIES
    COMPILE_OPTIONS "$<$<NOT:$<CONFIG:Debug>>:-O3>")
endif()
