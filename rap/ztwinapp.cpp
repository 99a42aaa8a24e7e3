// SPDX-License-Identifier: Zlib
// Window application: configuration, geometry, receivers and dispatch, the message table, the
// operations and the entry body. Every platform call goes through ztwinapp_platform.h.
#include "rap/ztwinapp.h"

#include <cstddef>
#include <vector>

#include "rap/detail/ztwinapp_core.h"
#include "rap/detail/ztwinapp_platform.h"
#include "sys/ztassert.h"

namespace zt::rap::winapp {

HWND g_hWnd = nullptr;
char* g_pszCmdLine = nullptr;

namespace {

bool g_bStartUp = true;  // the start-up gate: while set, every message gets default handling
int g_nMouseX = 0;       // position of the last mouse move, copied into key events
int g_nMouseY = 0;

// Function-local statics, so that receivers registered from other static initialisers find them
// constructed.
std::vector<WinApp_t::EvRcvr_i*>& Rcvrs() {
  static std::vector<WinApp_t::EvRcvr_i*> s_vRcvrs;
  return s_vRcvrs;
}

// Calls the handler of every receiver in registration order. The size is read before every
// step, so a receiver added during the dispatch receives this event too.
template <typename Ev_t>
void Dispatch(const Ev_t& Ev, void (WinApp_t::EvRcvr_i::*pOnEv)(const Ev_t&, WinApp_t&)) {
  std::vector<WinApp_t::EvRcvr_i*>& vRcvrs = Rcvrs();
  for (std::size_t i = 0; i < vRcvrs.size(); ++i) (vRcvrs[i]->*pOnEv)(Ev, WinApp_t::Get());
}

void Send(const WinApp_t::MouseEv_t& Ev) { Dispatch(Ev, &WinApp_t::EvRcvr_i::OnMouseEv); }
void Send(const WinApp_t::KeyEv_t& Ev) { Dispatch(Ev, &WinApp_t::EvRcvr_i::OnKeyEv); }
void Send(const WinApp_t::SizeEv_t& Ev) { Dispatch(Ev, &WinApp_t::EvRcvr_i::OnSizeEv); }
void Send(const WinApp_t::DrawEv_t& Ev) { Dispatch(Ev, &WinApp_t::EvRcvr_i::OnDrawEv); }
void Send(const WinApp_t::RunEv_t& Ev) { Dispatch(Ev, &WinApp_t::EvRcvr_i::OnRunEv); }
void Send(const WinApp_t::QuitEv_t& Ev) { Dispatch(Ev, &WinApp_t::EvRcvr_i::OnQuitEv); }
void Send(const WinApp_t::InitEv_t& Ev) { Dispatch(Ev, &WinApp_t::EvRcvr_i::OnInitEv); }

int Low16(intptr_t lParam) { return static_cast<int>(static_cast<uintptr_t>(lParam) & 0xFFFFu); }
int High16(intptr_t lParam) {
  return static_cast<int>((static_cast<uintptr_t>(lParam) >> 16) & 0xFFFFu);
}

int WaitLoop() {
  int nExitCode = 0;
  while (platform::WaitMsg(&nExitCode)) {
  }
  return nExitCode;
}

}  // namespace

WinApp_t::Cfg_t& Cfg() {
  static WinApp_t::Cfg_t s_Cfg;
  return s_Cfg;
}

uint32_t WinStyle(const WinApp_t::Cfg_t& Cfg) {
  if (Cfg.m_bFullScreen) return kStylePopup;
  uint32_t uStyle = kStyleWindowed;
  if (!Cfg.m_bResizable) {
    uStyle &= ~kStyleMaximizeBox;
    uStyle &= ~kStyleThickFrame;
  }
  return uStyle;
}

uint32_t WinExStyle(const WinApp_t::Cfg_t& Cfg) {
  return Cfg.m_bFullScreen ? kExStyleAppWindow : kExStyleAppWindow | kExStyleWindowEdge;
}

Rect_t ClientRect(const WinApp_t::Cfg_t& Cfg, int nDeskW, int nDeskH) {
  if (Cfg.m_bFullScreen) {
    if (Cfg.m_nFullScrW > 0 && Cfg.m_nFullScrH != 0) return {0, 0, Cfg.m_nFullScrW, Cfg.m_nFullScrH};
    return {0, 0, nDeskW, nDeskH};
  }
  // The client area, not the frame, is centred; each quotient truncates on its own.
  const int nLeft = nDeskW / 2 - Cfg.m_nClW / 2;
  const int nTop = nDeskH / 2 - Cfg.m_nClH / 2;
  return {nLeft, nTop, nLeft + Cfg.m_nClW, nTop + Cfg.m_nClH};
}

Geom_t ComputeGeom(const WinApp_t::Cfg_t& Cfg) {
  Geom_t Geom;
  Geom.m_uStyle = WinStyle(Cfg);
  Geom.m_uExStyle = WinExStyle(Cfg);
  int nDeskW = 0;
  int nDeskH = 0;
  platform::DesktopSize(&nDeskW, &nDeskH);
  Geom.m_rcCl = ClientRect(Cfg, nDeskW, nDeskH);
  Geom.m_rcWin = platform::AdjustRect(Geom.m_rcCl, Geom.m_uStyle, Geom.m_uExStyle);
  return Geom;
}

void SetStartUpGate(bool bClosed) { g_bStartUp = bClosed; }

void ResetState() {
  Cfg() = WinApp_t::Cfg_t{};
  Rcvrs().clear();
  g_bStartUp = true;
  g_nMouseX = 0;
  g_nMouseY = 0;
}

bool HandleMsg(unsigned uMsg, uintptr_t wParam, intptr_t lParam) {
  if (g_bStartUp) return false;
  WinApp_t::Cfg_t& AppCfg = Cfg();
  switch (uMsg) {
    case kMsgSize: {
      const int nW = Low16(lParam);
      const int nH = High16(lParam);
      if (!AppCfg.m_bFullScreen) {
        AppCfg.m_nClW = nW;
        AppCfg.m_nClH = nH;
      }
      Send(WinApp_t::SizeEv_t{nW, nH});
      return true;
    }
    case kMsgPaint:
      Send(WinApp_t::DrawEv_t{});
      platform::Validate(g_hWnd);
      return true;
    case kMsgClose:
      WinApp_t::Get().Quit();  // the window stays; the loop ends on the quit request
      return true;
    case kMsgKeyDown:
    case kMsgKeyUp:
      Send(WinApp_t::KeyEv_t{static_cast<int>(wParam), uMsg == kMsgKeyDown, g_nMouseX, g_nMouseY});
      return true;
    case kMsgSysChar:
      // Every Alt+character is consumed: no keyboard access to the system menu, no beep.
      if (wParam == 13) WinApp_t::Get().SetFullScreen(!AppCfg.m_bFullScreen);
      return true;
    case kMsgMouseMove:
      g_nMouseX = Low16(lParam);
      g_nMouseY = High16(lParam);
      Send(WinApp_t::MouseEv_t{g_nMouseX, g_nMouseY});
      return true;
    case kMsgLButtonDown:
    case kMsgLButtonUp:
      Send(WinApp_t::KeyEv_t{-1, uMsg == kMsgLButtonDown, g_nMouseX, g_nMouseY});
      return true;
    default:
      return false;
  }
}

bool Start(char* pszCmdLine, int* pnExitCode) {
  *pnExitCode = 0;
  g_pszCmdLine = pszCmdLine;
  ZT_CHECK(g_pszCmdLine);
  WinApp_t& App = WinApp_t::Get();
  WinApp_t::Cfg_t& AppCfg = Cfg();
  if (!SetupWinApp(App, AppCfg)) return false;
  if (!platform::ConnectDesktop()) {
    *pnExitCode = kNoDesktopExit;
    return false;
  }

  HWND hWnd = platform::CreateAppWindow(ComputeGeom(AppCfg), AppCfg.m_bBlackBg);
  if (!hWnd) return false;
  g_hWnd = hWnd;
  App.SetTitle(AppCfg.m_pszTitle);
  Send(WinApp_t::InitEv_t{});
  int nClW = 0;
  int nClH = 0;
  platform::ClientSize(g_hWnd, &nClW, &nClH);
  Send(WinApp_t::SizeEv_t{nClW, nClH});
  platform::Show(g_hWnd);
  SetStartUpGate(false);
  return true;
}

bool PumpOnce(int* pnExitCode) {
  switch (platform::PeekMsg(pnExitCode)) {
    case platform::Pump_t::kQuit:
      return false;
    case platform::Pump_t::kEmpty:
      Send(WinApp_t::RunEv_t{});
      break;
    case platform::Pump_t::kHandled:
      break;
  }
  return true;
}

int Run(char* pszCmdLine) {
  int nExitCode = 0;
  if (!Start(pszCmdLine, &nExitCode)) return nExitCode;
  if (Cfg().m_bRunEvs) {
    // One message per pass, RunEv whenever the queue is empty; never waits.
    while (PumpOnce(&nExitCode)) {
    }
    return nExitCode;
  }
  return WaitLoop();
}

}  // namespace zt::rap::winapp

namespace zt::rap {

using winapp::g_hWnd;
using winapp::g_pszCmdLine;

WinApp_t& WinApp_t::Get() {
  static WinApp_t s_App;
  return s_App;
}

bool WinApp_t::IsValid() const { return g_hWnd != nullptr; }

const char* WinApp_t::GetCmdLine() const {
  ZT_CHECK(g_pszCmdLine);
  return g_pszCmdLine;
}

void WinApp_t::SetTitle(const char* pszTitle) {
  ZT_CHECK_RET(IsValid());
  ZT_CHECK_RET(pszTitle);
  ZT_CHECK(g_hWnd);
  winapp::platform::SetTitle(g_hWnd, pszTitle);
}

void WinApp_t::Redraw() {
  ZT_CHECK_RET(IsValid());
  ZT_CHECK(g_hWnd);
  winapp::platform::Invalidate(g_hWnd);
}

void WinApp_t::SetFullScreen(bool bFullScreen) {
  ZT_CHECK_RET(IsValid());
  // Set before the move, so that the size messages of the move into full screen do not
  // overwrite the windowed size, and the move back reports it.
  winapp::Cfg().m_bFullScreen = bFullScreen;
  const winapp::Geom_t Geom = winapp::ComputeGeom(winapp::Cfg());
  ZT_CHECK(g_hWnd);
  winapp::platform::ApplyGeom(Geom);
  if (!bFullScreen) winapp::platform::RepaintDesktop();
}

void WinApp_t::Quit() {
  ZT_CHECK_RET(IsValid());
  winapp::Send(QuitEv_t{});
  winapp::platform::PostQuit(0);
}

HWND WinApp_t::GetHWnd() const {
  ZT_CHECK_RETV(IsValid(), 0);
  ZT_CHECK(g_hWnd);
  return g_hWnd;
}

void WinApp_t::AddEvRcvr(EvRcvr_i* pEvRcvr) {
  ZT_CHECK_RET(pEvRcvr);
  winapp::Rcvrs().push_back(pEvRcvr);
}

}  // namespace zt::rap
