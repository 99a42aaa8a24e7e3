// Small X11 helper of the native windowed drives, for what xdotool does not do here.
//   xwin close <window-id>         sends the window manager's close request (WM_DELETE_WINDOW),
//                                  what a close button does under a window manager
//   xwin decorations <window-id>   prints "decorations: <n>" from the Motif hints (1 framed,
//                                  0 borderless), or "decorations: none" without them
//   xwin rect <window-id>          prints "l t r b" of the window in root coordinates, wherever
//                                  a window manager has put it (into its frame)
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: xwin close|decorations|rect <window-id>\n");
    return 2;
  }
  Display* pDpy = XOpenDisplay(nullptr);
  if (!pDpy) {
    std::fprintf(stderr, "xwin: no display\n");
    return 1;
  }
  const Window Win = std::strtoul(argv[2], nullptr, 0);
  int nExit = 0;
  if (std::strcmp(argv[1], "close") == 0) {
    XEvent ev = {};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = Win;
    ev.xclient.message_type = XInternAtom(pDpy, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = static_cast<long>(XInternAtom(pDpy, "WM_DELETE_WINDOW", False));
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent(pDpy, Win, False, NoEventMask, &ev);
  } else if (std::strcmp(argv[1], "decorations") == 0) {
    const Atom aMotif = XInternAtom(pDpy, "_MOTIF_WM_HINTS", False);
    Atom aType = None;
    int nFormat = 0;
    unsigned long uItems = 0, uAfter = 0;
    unsigned char* pData = nullptr;
    if (XGetWindowProperty(pDpy, Win, aMotif, 0, 5, False, AnyPropertyType, &aType, &nFormat,
                           &uItems, &uAfter, &pData) == Success && pData && uItems >= 3) {
      std::printf("decorations: %ld\n", reinterpret_cast<long*>(pData)[2]);
    } else {
      std::printf("decorations: none\n");
    }
    if (pData) XFree(pData);
  } else if (std::strcmp(argv[1], "rect") == 0) {
    XWindowAttributes Attr = {};
    int nX = 0, nY = 0;
    Window Child = 0;
    if (XGetWindowAttributes(pDpy, Win, &Attr) &&
        XTranslateCoordinates(pDpy, Win, DefaultRootWindow(pDpy), 0, 0, &nX, &nY, &Child)) {
      std::printf("%d %d %d %d\n", nX, nY, nX + Attr.width, nY + Attr.height);
    } else {
      std::fprintf(stderr, "xwin: no window %s\n", argv[2]);
      nExit = 1;
    }
  } else {
    std::fprintf(stderr, "xwin: unknown command \"%s\"\n", argv[1]);
    nExit = 2;
  }
  XCloseDisplay(pDpy);
  return nExit;
}
