// SPDX-License-Identifier: Zlib
// The X11 build's window for real (needs a display): a configured size beyond what the X
// protocol can carry still gives a window, as the platform's limits do on Win32.
// Before Xlib, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "rap/ztwinapp.h"
#include "rap/detail/ztwinapp_core.h"
#include "rap/detail/ztwinapp_x11.h"

using zt::rap::WinApp_t;
namespace winapp = zt::rap::winapp;

namespace {

struct SizeRcvr_t : WinApp_t::EvRcvr_i {
  std::vector<std::string> vSizes;
  void OnSizeEv(const WinApp_t::SizeEv_t& Ev, WinApp_t&) override {
    vSizes.push_back(std::to_string(Ev.m_nClW) + "x" + std::to_string(Ev.m_nClH));
  }
};

SizeRcvr_t g_Rcvr;

}  // namespace

// Wider than a 16-bit protocol field: cut to its low bits it would be 0, which the server
// refuses, leaving the program with no window and a loop waiting for it for ever.
bool zt::rap::SetupWinApp(WinApp_t& App, WinApp_t::Cfg_t& Cfg) {
  Cfg.m_nClW = 65536;
  Cfg.m_nClH = 300;
  App.AddEvRcvr(&g_Rcvr);
  return true;
}

TEST(WindowX11, SizeBeyondTheProtocolGivesTheLargestWindow) {
  char szCmdLine[] = "";
  int nExitCode = -1;
  ASSERT_TRUE(winapp::Start(szCmdLine, &nExitCode));
  EXPECT_EQ(g_Rcvr.vSizes, (std::vector<std::string>{"65535x300"}));
  // Seen from another client: the window is there.
  Display* pDpy = XOpenDisplay(nullptr);
  ASSERT_NE(pDpy, nullptr);
  XWindowAttributes Attr = {};
  EXPECT_NE(XGetWindowAttributes(pDpy, winapp::x11::WindowOf(WinApp_t::Get().GetHWnd()), &Attr), 0);
  EXPECT_EQ(Attr.height, 300);
  XCloseDisplay(pDpy);
}
