// SPDX-License-Identifier: Zlib
// The X11 consoles with their real windows (needs a display): the panes as another client sees
// them.
// Before Xlib, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "rap/ztconwin.h"
#include "rap/ztconwin_loop.h"

namespace {

using zt::rap::ConWin_t;

// A look at the server from another connection.
class Peer_t {
 public:
  Peer_t() : m_pDpy(XOpenDisplay(nullptr)) {}
  ~Peer_t() {
    if (m_pDpy) XCloseDisplay(m_pDpy);
  }
  Display* Dpy() const { return m_pDpy; }

  std::vector<Window> Children(Window hWnd) const {
    Window hRoot = 0, hParent = 0;
    Window* pChildren = nullptr;
    unsigned nChildren = 0;
    std::vector<Window> v;
    if (XQueryTree(m_pDpy, hWnd, &hRoot, &hParent, &pChildren, &nChildren)) {
      v.assign(pChildren, pChildren + nChildren);
      if (pChildren) XFree(pChildren);
    }
    return v;
  }

  // The window titled pszTitle, below a window manager's frame too.
  Window Find(Window hWnd, const char* pszTitle) const {
    char* pszName = nullptr;
    const bool bFound = XFetchName(m_pDpy, hWnd, &pszName) && pszName && std::string(pszName) == pszTitle;
    if (pszName) XFree(pszName);
    if (bFound) return hWnd;
    for (Window hChild : Children(hWnd))
      if (const Window hGot = Find(hChild, pszTitle)) return hGot;
    return 0;
  }

  // "x y w h" of a window within its parent.
  std::string Rect(Window hWnd) const {
    XWindowAttributes Attr = {};
    if (!XGetWindowAttributes(m_pDpy, hWnd, &Attr)) return "none";
    return std::to_string(Attr.x) + " " + std::to_string(Attr.y) + " " + std::to_string(Attr.width) +
           " " + std::to_string(Attr.height);
  }

 private:
  Display* m_pDpy;
};

// Long enough for a window manager to have framed and configured the window.
// A console with static storage, made before main and destroyed after it returns, in another
// source file than the module's own state (when there is a display to make it on).
struct StaticCon_t {
  std::optional<ConWin_t> Con;
  StaticCon_t() {
    if (std::getenv("DISPLAY")) Con.emplace("Static console");
  }
} g_Static;

// The text a pane publishes for other clients.
std::string PaneText(Display* pDpy, Window hPane) {
  Atom aType = 0;
  int nFormat = 0;
  unsigned long uItems = 0, uAfter = 0;
  unsigned char* pData = nullptr;
  std::string str = "none";
  if (XGetWindowProperty(pDpy, hPane, XInternAtom(pDpy, "ZT_CONWIN_TEXT", False), 0, 1 << 20, False,
                         AnyPropertyType, &aType, &nFormat, &uItems, &uAfter, &pData) == Success &&
      pData)
    str.assign(reinterpret_cast<const char*>(pData), uItems);
  if (pData) XFree(pData);
  return str;
}

void Pump() {
  for (int i = 0; i < 20; ++i) {
    zt::rap::conwin::PumpLoop();
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
}

// Shown without being placed: the panes take the window's client area, output above, the input
// line in the bottom 20 pixels, with a window manager or without one.
TEST(ConWinX11, ShownWithoutPlacingLaysOutThePanes) {
  ConWin_t Con("Shown unplaced");
  Con.Show(true);
  Con.Print("hello");
  Pump();
  Peer_t Peer;
  ASSERT_NE(Peer.Dpy(), nullptr);
  const Window hMain = Peer.Find(DefaultRootWindow(Peer.Dpy()), "Shown unplaced");
  ASSERT_NE(hMain, 0u);
  XWindowAttributes Attr = {};
  ASSERT_NE(XGetWindowAttributes(Peer.Dpy(), hMain, &Attr), 0);
  const std::vector<Window> vPanes = Peer.Children(hMain);
  ASSERT_EQ(vPanes.size(), 2u);
  const std::string strW = std::to_string(Attr.width);
  EXPECT_EQ(Peer.Rect(vPanes[0]), "0 0 " + strW + " " + std::to_string(Attr.height - 20));
  EXPECT_EQ(Peer.Rect(vPanes[1]), "0 " + std::to_string(Attr.height - 20) + " " + strW + " 20");
}

// Outer sizes at the int extremes: the window takes its smallest size (or the largest the
// protocol carries), framed by a window manager or not.
TEST(ConWinX11, PlacedAtExtremeSizesKeepsItsLimits) {
  struct Case_t {
    int nW, nH;
    const char* pszClient;  // "w h" of the client area; "huge": near 65535; empty: as asked
  };
  const Case_t aCases[] = {
      {INT_MIN, INT_MIN, "116 40"}, {-1, 0, "116 40"}, {0, INT_MIN + 1, "116 40"}, {300, 200, ""},
      {INT_MAX, 65536 + 65536 + 30, "huge"},
  };
  ConWin_t Con("Placed at extremes");
  Con.Show(true);
  Pump();
  Peer_t Peer;
  ASSERT_NE(Peer.Dpy(), nullptr);
  const Window hMain = Peer.Find(DefaultRootWindow(Peer.Dpy()), "Placed at extremes");
  ASSERT_NE(hMain, 0u);
  for (const Case_t& Case : aCases) {
    Con.SetPos(10, 10, Case.nW, Case.nH);
    Pump();
    XWindowAttributes Attr = {};
    ASSERT_NE(XGetWindowAttributes(Peer.Dpy(), hMain, &Attr), 0);
    if (std::string(Case.pszClient) == "huge")  // the largest the protocol carries, less a frame
      EXPECT_TRUE(Attr.width > 65500 && Attr.height > 65500) << Attr.width << " x " << Attr.height;
    else if (*Case.pszClient)
      EXPECT_EQ(std::to_string(Attr.width) + " " + std::to_string(Attr.height), Case.pszClient)
          << Case.nW << " x " << Case.nH;
    else
      EXPECT_TRUE(Attr.width <= Case.nW && Attr.height <= Case.nH && Attr.width > 116)
          << Attr.width << " x " << Attr.height;
  }
}

// A static console is one like the others: its events are handled and its output published.
TEST(ConWinX11, StaticConsoleIsServed) {
  ASSERT_TRUE(g_Static.Con.has_value());
  ConWin_t& Con = *g_Static.Con;
  Con.SetPos(50, 50, 400, 300);
  Con.Show(true);
  Con.Print("from a static console");
  Pump();
  Peer_t Peer;
  ASSERT_NE(Peer.Dpy(), nullptr);
  const Window hMain = Peer.Find(DefaultRootWindow(Peer.Dpy()), "Static console");
  ASSERT_NE(hMain, 0u);
  const std::vector<Window> vPanes = Peer.Children(hMain);
  ASSERT_EQ(vPanes.size(), 2u);
  EXPECT_EQ(PaneText(Peer.Dpy(), vPanes[0]), "from a static console");
}

// A receiver that asks to quit and then closes the last console: RunLoop ends with the code
// asked for, as the Win32 loop ends with the quit message's. (Last: the static console goes for
// it, and a new one takes its place, destroyed after main as before.)
TEST(ConWinX11, QuitFromAReceiverThatClosesTheLastConsole) {
  g_Static.Con.reset();
  struct Closer_t : ConWin_t::TxtRcvr_i {
    ConWin_t* pCon = nullptr;
    void OnTxt(const char* pszText, bool) override {
      if (!pCon || std::string(pszText) != "bye") return;
      zt::rap::conwin::QuitLoop(7);
      delete std::exchange(pCon, nullptr);
    }
  } Closer;
  Closer.pCon = new ConWin_t("Closing on bye");
  Closer.pCon->AddTxtRcvr(&Closer);
  Closer.pCon->Show(true);
  Closer.pCon->Print("bye");  // quits and closes before RunLoop
  EXPECT_EQ(Closer.pCon, nullptr);
  EXPECT_EQ(zt::rap::conwin::RunLoop(), 7);
  g_Static.Con.emplace("Static console");
}

}  // namespace
