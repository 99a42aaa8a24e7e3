# Console window: the public face, the text flow and the edit-control text of self-drawn panes are
# portable; the windows are the backend's (Win32 edit controls, or X11 windows drawn by the module).
zt_add_module(ztconwin
  SOURCES       ztconwin.cpp ztconwin_flow.cpp ztconwin_edit.cpp
  WIN32_SOURCES ztconwin_win32.cpp
  POSIX_SOURCES ztconwin_x11.cpp ztconwin_pane_x11.cpp ztconwin_xsel_x11.cpp
  MODULES       ztassert
  WIN32_LIBS    user32 gdi32 kernel32
  POSIX_LIBS    X11)
