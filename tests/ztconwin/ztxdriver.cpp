// SPDX-License-Identifier: Zlib
// Drives the native (X11) consoles from outside, with the command names and output of ztdriver,
// so that one drive script serves both builds. A window is picked by its WM_CLASS class and its
// title; its children are the panes in creation order; a pane's text is its ZT_CONWIN_TEXT
// property. Commands run in order; the program exits non-zero when one fails. Under a window
// manager the windows are found through its client list, and "window:" is the outer rectangle,
// frame included.
//
//   find <class> <title> <timeout-ms>     prints "window: <x> <y> <w> <h>" and "client: <w> <h>"
//   lines <class> <title> <child-index> <timeout-ms>
//                                          prints "line: <text>" lines, then "lines: <count>"
//   closeto <class> <title>               asks the window to close (WM_DELETE_WINDOW)
//   gone <title> <timeout-ms>             waits until no mapped window has that title
//   sleep <ms>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

Display* g_pDisplay = nullptr;

int IgnoreXError(Display*, XErrorEvent*) { return 0; }  // windows may go while we look

std::vector<Window> Children(Window hWnd) {
  Window hRoot = 0, hParent = 0;
  Window* pChildren = nullptr;
  unsigned nChildren = 0;
  std::vector<Window> v;
  if (::XQueryTree(g_pDisplay, hWnd, &hRoot, &hParent, &pChildren, &nChildren)) {
    v.assign(pChildren, pChildren + nChildren);
    if (pChildren) ::XFree(pChildren);
  }
  return v;
}

bool Matches(Window hWnd, const char* pszClass, const char* pszTitle) {
  XWindowAttributes Attr = {};
  if (!::XGetWindowAttributes(g_pDisplay, hWnd, &Attr) || Attr.map_state != IsViewable) return false;
  char* pszName = nullptr;
  bool bTitle = ::XFetchName(g_pDisplay, hWnd, &pszName) && pszName && pszTitle == std::string(pszName);
  if (pszName) ::XFree(pszName);
  if (!bTitle || !pszClass) return bTitle;
  XClassHint Class = {};
  bool bClass = false;
  if (::XGetClassHint(g_pDisplay, hWnd, &Class)) {
    bClass = Class.res_class && std::string(Class.res_class) == pszClass;
    ::XFree(Class.res_name);
    ::XFree(Class.res_class);
  }
  return bClass;
}

// A window property of 32-bit items (longs in Xlib's hands); empty when it is not there.
std::vector<long> LongsOf(Window hWnd, const char* pszProp, Atom aType) {
  Atom aGot = 0;
  int nFormat = 0;
  unsigned long nItems = 0, nAfter = 0;
  unsigned char* pData = nullptr;
  std::vector<long> v;
  if (::XGetWindowProperty(g_pDisplay, hWnd, ::XInternAtom(g_pDisplay, pszProp, False), 0, 1 << 16, False,
                           aType, &aGot, &nFormat, &nItems, &nAfter, &pData) == Success && pData && nFormat == 32)
    v.assign(reinterpret_cast<long*>(pData), reinterpret_cast<long*>(pData) + nItems);
  if (pData) ::XFree(pData);
  return v;
}

// Top-level windows: the root's children, and under a window manager (which puts them into
// frames of its own) the clients it lists.
Window FindNow(const char* pszClass, const char* pszTitle) {
  std::vector<Window> vTop = Children(DefaultRootWindow(g_pDisplay));
  for (long lWnd : LongsOf(DefaultRootWindow(g_pDisplay), "_NET_CLIENT_LIST", XA_WINDOW))
    vTop.push_back(static_cast<Window>(lWnd));
  for (Window hWnd : vTop)
    if (Matches(hWnd, pszClass, pszTitle)) return hWnd;
  return 0;
}

Window WaitWindow(const char* pszClass, const char* pszTitle, int nTimeoutMs) {
  for (int nWaited = 0;; nWaited += 50) {
    if (Window hWnd = FindNow(pszClass, pszTitle)) return hWnd;
    if (nWaited >= nTimeoutMs) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  std::printf("error: no window \"%s\" of class \"%s\"\n", pszTitle, pszClass);
  return 0;
}

std::string PaneText(Window hWnd) {
  const Atom aText = ::XInternAtom(g_pDisplay, "ZT_CONWIN_TEXT", False);
  Atom aType = 0;
  int nFormat = 0;
  unsigned long nItems = 0, nAfter = 0;
  unsigned char* pData = nullptr;
  std::string str;
  if (::XGetWindowProperty(g_pDisplay, hWnd, aText, 0, 1 << 24, False, XA_STRING, &aType, &nFormat, &nItems,
                           &nAfter, &pData) == Success && pData) {
    str.assign(reinterpret_cast<const char*>(pData), nItems);
  }
  if (pData) ::XFree(pData);
  return str;
}

void PrintLines(const std::string& strText) {
  if (strText.empty()) {
    std::printf("lines: 0\n");
    return;
  }
  unsigned nLines = 0;
  size_t nStart = 0;
  for (;;) {
    const size_t nBreak = strText.find("\r\n", nStart);
    std::printf("line: %s\n", strText.substr(nStart, nBreak - nStart).c_str());
    ++nLines;
    if (nBreak == std::string::npos) break;
    nStart = nBreak + 2;
  }
  std::printf("lines: %u\n", nLines);
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  g_pDisplay = ::XOpenDisplay(nullptr);
  if (!g_pDisplay) {
    std::printf("error: no display\n");
    return 2;
  }
  ::XSetErrorHandler(IgnoreXError);
  for (int i = 1; i < argc;) {
    const std::string strCmd = argv[i];
    auto Arg = [&](int n) -> const char* { return i + n < argc ? argv[i + n] : ""; };
    bool bOk = true;
    if (strCmd == "find") {
      const Window hWnd = WaitWindow(Arg(1), Arg(2), std::atoi(Arg(3)));
      if (hWnd) {
        XWindowAttributes Attr = {};
        ::XGetWindowAttributes(g_pDisplay, hWnd, &Attr);
        int nX = 0, nY = 0;
        Window hChild = 0;
        ::XTranslateCoordinates(g_pDisplay, hWnd, DefaultRootWindow(g_pDisplay), 0, 0, &nX, &nY, &hChild);
        // The outer rectangle, with the frame a window manager put around it (as Win32 counts).
        std::vector<long> vFrame = LongsOf(hWnd, "_NET_FRAME_EXTENTS", XA_CARDINAL);  // l, r, t, b
        vFrame.resize(4, 0);
        std::printf("window: %ld %ld %ld %ld\n", nX - vFrame[0], nY - vFrame[2], Attr.width + vFrame[0] + vFrame[1],
                    Attr.height + vFrame[2] + vFrame[3]);
        std::printf("client: %d %d\n", Attr.width, Attr.height);
      }
      bOk = hWnd != 0;
      i += 4;
    } else if (strCmd == "lines") {
      const Window hWnd = WaitWindow(Arg(1), Arg(2), std::atoi(Arg(4)));
      bOk = false;
      if (hWnd) {
        const std::vector<Window> vPanes = Children(hWnd);
        const size_t nIndex = static_cast<size_t>(std::atoi(Arg(3)));
        if (nIndex < vPanes.size()) {
          PrintLines(PaneText(vPanes[nIndex]));
          bOk = true;
        } else {
          std::printf("error: window \"%s\" has no child %s\n", Arg(2), Arg(3));
        }
      }
      i += 5;
    } else if (strCmd == "closeto") {
      const Window hWnd = WaitWindow(Arg(1), Arg(2), 5000);
      if (hWnd) {
        XEvent Ev = {};
        Ev.xclient.type = ClientMessage;
        Ev.xclient.window = hWnd;
        Ev.xclient.message_type = ::XInternAtom(g_pDisplay, "WM_PROTOCOLS", False);
        Ev.xclient.format = 32;
        Ev.xclient.data.l[0] = static_cast<long>(::XInternAtom(g_pDisplay, "WM_DELETE_WINDOW", False));
        Ev.xclient.data.l[1] = CurrentTime;
        ::XSendEvent(g_pDisplay, hWnd, False, NoEventMask, &Ev);
        ::XFlush(g_pDisplay);
      }
      bOk = hWnd != 0;
      i += 3;
    } else if (strCmd == "gone") {
      bOk = false;
      for (int nWaited = 0; nWaited < std::atoi(Arg(2)); nWaited += 50) {
        if (!FindNow(nullptr, Arg(1))) {
          bOk = true;
          break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      if (!bOk) std::printf("error: window \"%s\" still there\n", Arg(1));
      i += 3;
    } else if (strCmd == "sleep") {
      std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(Arg(1))));
      i += 2;
    } else {
      std::printf("error: unknown command \"%s\"\n", strCmd.c_str());
      return 2;
    }
    if (!bOk) return 1;
  }
  ::XCloseDisplay(g_pDisplay);
  return 0;
}
