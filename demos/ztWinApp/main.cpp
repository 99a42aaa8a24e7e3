// SPDX-License-Identifier: Zlib
// ztWinApp: every mouse, key and size event of the window application is described in the
// window's title bar. No console output, no options; closing the window ends the program.
#include <cstdio>

#include "rap/ztwinapp.h"

namespace {

using zt::rap::WinApp_t;

class Client_t : public WinApp_t::EvRcvr_i {
 public:
  void OnMouseEv(const WinApp_t::MouseEv_t& MouseEv, WinApp_t& App) override {
    char szBuf[64];
    std::sprintf(szBuf, "Mouse Event: x = %d, y = %d", MouseEv.m_nX, MouseEv.m_nY);
    App.SetTitle(szBuf);
  }

  void OnKeyEv(const WinApp_t::KeyEv_t& KeyEv, WinApp_t& App) override {
    // The longest text (ten-digit negative key code, "down", two five-digit coordinates) has 62
    // characters.
    char szBuf[64];
    std::sprintf(szBuf, "Key Event: key code = %d (%s), mouse (%d, %d)", KeyEv.m_nKey,
                 KeyEv.m_bDown ? "down" : "up", KeyEv.m_nX, KeyEv.m_nY);
    App.SetTitle(szBuf);
  }

  void OnSizeEv(const WinApp_t::SizeEv_t& SizeEv, WinApp_t& App) override {
    char szBuf[64];
    std::sprintf(szBuf, "Size Event: width = %d, height = %d", SizeEv.m_nClW, SizeEv.m_nClH);
    App.SetTitle(szBuf);
  }
};

}  // namespace

bool zt::rap::SetupWinApp(WinApp_t& App, WinApp_t::Cfg_t& Cfg) {
  Cfg.m_nClW = 512;
  Cfg.m_nClH = 512;
  static Client_t s_Client;
  App.AddEvRcvr(&s_Client);
  return true;
}
