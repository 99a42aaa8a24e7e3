# Window application. The entry point (WinMain / main) goes only into the library that programs
# link, not into the checked flavour the unit tests link, which bring their own main.
zt_add_module(ztwinapp
  SOURCES       ztwinapp.cpp
  WIN32_SOURCES ztwinapp_win32.cpp
  POSIX_SOURCES ztwinapp_x11.cpp
  POSIX_LIBS    X11
  MODULES       ztassert
  WIN32_LIBS    user32 gdi32 kernel32)
if(ZT_BACKEND STREQUAL "win32")
  target_sources(zt_ztwinapp PRIVATE ztwinapp_main_win32.cpp)
  # The runtime's startup code asks for WinMain only after the program's own libraries have been
  # searched, so the linker is told to take it from this library up front.
  target_link_options(zt_ztwinapp INTERFACE "-Wl,-u,${ZT_WINMAIN_SYMBOL}")
else()
  target_sources(zt_ztwinapp PRIVATE ztwinapp_main_posix.cpp)
endif()
