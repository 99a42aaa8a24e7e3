# Console window: the public face and the text flow are portable; the windows are the backend's.
zt_add_module(ztconwin
  SOURCES       ztconwin.cpp ztconwin_flow.cpp
  WIN32_SOURCES ztconwin_win32.cpp
  MODULES       ztassert
  WIN32_LIBS    user32 gdi32 kernel32)
