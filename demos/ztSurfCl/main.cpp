// SPDX-License-Identifier: Zlib
// ztSurfCl: a fixed 512 × 512 surface filled once with a colour gradient, whose top half is
// re-rendered with a changing blue component on every idle pass of the polling loop and shown
// stretched to the window.
#include <cstdint>

#include "rap/ztsurfcl.h"
#include "rap/ztwinapp.h"

namespace {

using zt::rap::SurfCl_t;
using zt::rap::WinApp_t;

SurfCl_t g_SurfCl(false, 512, 512);  // does not follow the window: stretched to it
int g_nFrame = 0;                    // run events so far

uint8_t Low8(int n) { return static_cast<uint8_t>(n & 0xFF); }

class Client_t : public WinApp_t::EvRcvr_i {
 public:
  void OnInitEv(const WinApp_t::InitEv_t& /*InitEv*/, WinApp_t& /*App*/) override {
    SurfCl_t::PxFmt8888_t* pData = g_SurfCl.GetData();
    for (int y = 0; y < g_SurfCl.GetSurfH(); ++y)
      for (int x = 0; x < g_SurfCl.GetSurfW(); ++x) {
        const SurfCl_t::PxFmt8888_t Clr = {Low8(x), Low8(y), 0, 0};
        pData[y * g_SurfCl.GetSurfW() + x] = Clr;
      }
  }

  void OnRunEv(const WinApp_t::RunEv_t& /*RunEv*/, WinApp_t& App) override {
    ++g_nFrame;
    SurfCl_t::PxFmt8888_t* pData = g_SurfCl.GetData();
    for (int y = 0; y < g_SurfCl.GetSurfH() / 2; ++y)
      for (int x = 0; x < g_SurfCl.GetSurfW(); ++x) {
        // The product wraps modulo 2^32 and is read as signed before the division.
        const int32_t nProd = static_cast<int32_t>(static_cast<uint32_t>(x) *
                                                   static_cast<uint32_t>(y) *
                                                   static_cast<uint32_t>(g_nFrame));
        const SurfCl_t::PxFmt8888_t Clr = {Low8(x), Low8(y), Low8(nProd / 1000), 0};
        pData[y * g_SurfCl.GetSurfW() + x] = Clr;
      }
    App.Redraw();
  }
};

}  // namespace

bool zt::rap::SetupWinApp(WinApp_t& App, WinApp_t::Cfg_t& Cfg) {
  Cfg.m_pszTitle = "SurfCl_t test";
  Cfg.m_nClW = 512;
  Cfg.m_nClH = 512;
  Cfg.m_bBlackBg = false;
  Cfg.m_bRunEvs = true;
  static Client_t s_Client;
  App.AddEvRcvr(&g_SurfCl);
  App.AddEvRcvr(&s_Client);
  return true;
}
