#include "rap/ztsurfcl.h"
static zt::rap::SurfCl_t g_Surf(false, 320, 200);       // stretched to the window
struct Paint_t : zt::rap::WinApp_t::EvRcvr_i {
  void OnRunEv(const zt::rap::WinApp_t::RunEv_t&, zt::rap::WinApp_t& App) override {
    g_Surf.GetData()[0] = {255, 0, 0, 0};                // pixel (0, 0) red
    App.Redraw();
  }
};
bool zt::rap::SetupWinApp(WinApp_t& App, WinApp_t::Cfg_t& Cfg) {
  Cfg.m_pszTitle = "Demo";
  Cfg.m_bRunEvs = true;                                  // polling loop with run events
  static Paint_t s_Paint;
  App.AddEvRcvr(&g_Surf);
  App.AddEvRcvr(&s_Paint);
  return true;
}
