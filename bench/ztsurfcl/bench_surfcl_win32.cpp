// SPDX-License-Identifier: Zlib
// Frames per second of the surface client under Wine (or Windows), in one run and one window:
//
//   framework      the ztSurfCl loop: run event, re-render of the top half, Redraw, paint message,
//                  draw event, StretchDIBits
//   bare           only StretchDIBits of the same bitmap into the same window, in a tight loop
//   bare+render    the same with the top-half re-render
//   raw cycle      what the framework loop does, written by hand against Win32 in the same window:
//                  PeekMessageW; when idle re-render and InvalidateRect; on WM_PAINT GetDC,
//                  StretchDIBits, ReleaseDC, ValidateRect
//
// each at 512 x 512 (1:1) and with the client 1024 x 1024 (stretched 2x), then the present alone
// (one draw event) against a memcpy of the frame. The framework's own cost is the framework loop
// against the raw cycle; against bare it adds the platform's repaint cycle (InvalidateRect,
// WM_PAINT, ValidateRect), which is what dominates under Wine. Google Benchmark has no Win32
// build here, hence the plain timing.
// Usage: ztsurfcl_bench_win32.exe [frames per measurement]   (on a display; prints a summary)
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "rap/ztsurfcl.h"
#include "rap/detail/ztsurfcl_platform.h"
#include "rap/ztwinapp.h"
#include "rap/detail/ztwinapp_core.h"
#include "bench_frame.h"

namespace {

using zt::rap::SurfCl_t;
using zt::rap::WinApp_t;

SurfCl_t g_SurfCl(false, 512, 512);
int g_nFrames = 300;  // per phase

double Now() {
  static LARGE_INTEGER s_Freq = [] {
    LARGE_INTEGER Freq;
    ::QueryPerformanceFrequency(&Freq);
    return Freq;
  }();
  LARGE_INTEGER Count;
  ::QueryPerformanceCounter(&Count);
  return static_cast<double>(Count.QuadPart) / static_cast<double>(s_Freq.QuadPart);
}

void RenderTop(int nFrame) { zt::bench::RenderTop(g_SurfCl, nFrame); }

// A bare presentation loop: the same bitmap into the same window, nothing else.
double BareFps(HWND hWnd, int nClW, int nClH, bool bRender) {
  uint8_t abInfo[zt::rap::surfcl::kBmpInfoLen];
  zt::rap::surfcl::DescribeSurface(abInfo, 512, 512);
  HDC hDC = ::GetDC(hWnd);
  const double dStart = Now();
  for (int i = 1; i <= g_nFrames; ++i) {
    if (bRender) RenderTop(i);
    ::StretchDIBits(hDC, 0, 0, nClW, nClH, 0, 0, 512, 512, g_SurfCl.GetData(),
                    reinterpret_cast<const BITMAPINFO*>(abInfo), DIB_RGB_COLORS, SRCCOPY);
  }
  ::GdiFlush();
  const double dTime = Now() - dStart;
  ::ReleaseDC(hWnd, hDC);
  return g_nFrames / dTime;
}

// The raw cycle: the window's procedure is swapped for a plain one for the time of the loop.
int g_nRawClW = 0, g_nRawClH = 0, g_nRawPaints = 0;

LRESULT CALLBACK RawProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg != WM_PAINT) return ::DefWindowProcW(hWnd, uMsg, wParam, lParam);
  static uint8_t s_abInfo[zt::rap::surfcl::kBmpInfoLen];
  zt::rap::surfcl::DescribeSurface(s_abInfo, 512, 512);
  HDC hDC = ::GetDC(hWnd);
  ::StretchDIBits(hDC, 0, 0, g_nRawClW, g_nRawClH, 0, 0, 512, 512, g_SurfCl.GetData(),
                  reinterpret_cast<const BITMAPINFO*>(s_abInfo), DIB_RGB_COLORS, SRCCOPY);
  ::ReleaseDC(hWnd, hDC);
  ::ValidateRect(hWnd, nullptr);
  ++g_nRawPaints;
  return 0;
}

double RawCycleFps(HWND hWnd, int nClW, int nClH) {
  g_nRawClW = nClW;
  g_nRawClH = nClH;
  g_nRawPaints = 0;
  const LONG_PTR pOld = ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RawProc));
  int nFrame = 0;
  const double dStart = Now();
  while (g_nRawPaints < g_nFrames) {
    MSG msg;
    if (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    } else {
      RenderTop(++nFrame);
      ::InvalidateRect(hWnd, nullptr, TRUE);
    }
  }
  const double dTime = Now() - dStart;
  ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, pOld);
  return g_nFrames / dTime;
}

// Best of kRounds for each figure (the machine is shared: the best run is the least disturbed).
constexpr int kRounds = 3;
struct Fps_t {
  double dFramework = 0, dRaw = 0, dBare = 0, dBareRender = 0;
};
Fps_t g_aFps[2];  // 1:1 and 2x
double g_dPresentUs = 0, g_dMemcpyUs = 0;

void Best(double* pdBest, double dFps) {
  if (dFps > *pdBest) *pdBest = dFps;
}

// Runs the measurements from the run events of the polling loop: for each round and scale the
// window settles, the framework loop is timed, then the hand-written loops in the same window.
class Bench_t : public WinApp_t::EvRcvr_i {
 public:
  void OnInitEv(const WinApp_t::InitEv_t&, WinApp_t&) override { zt::bench::RenderAll(g_SurfCl); }

  void OnDrawEv(const WinApp_t::DrawEv_t&, WinApp_t&) override { ++m_nDraws; }

  void OnRunEv(const WinApp_t::RunEv_t&, WinApp_t& App) override {
    if (m_nStep == kRounds * 2) return Finish(App);
    const int nScale = m_nStep % 2;  // 0: 512 x 512 client, 1: 1024 x 1024 popup
    const int nCl = nScale ? 1024 : 512;
    Fps_t& Fps = g_aFps[nScale];
    if (m_nWait < 50) {  // settle, with the framework presenting
      if (m_nWait++ == 0) SetScale(App, nScale);
      return App.Redraw();
    }
    if (m_dStart == 0) {
      m_nDraws = 0;
      m_nFrame = 0;
      m_dStart = Now();
    }
    if (m_nDraws < g_nFrames) {
      RenderTop(++m_nFrame);
      return App.Redraw();
    }
    Best(&Fps.dFramework, m_nDraws / (Now() - m_dStart));
    Best(&Fps.dRaw, RawCycleFps(App.GetHWnd(), nCl, nCl));
    Best(&Fps.dBare, BareFps(App.GetHWnd(), nCl, nCl, false));
    Best(&Fps.dBareRender, BareFps(App.GetHWnd(), nCl, nCl, true));
    ++m_nStep;
    m_nWait = 0;
    m_dStart = 0;
  }

 private:
  static void SetScale(WinApp_t& App, int nScale) {
    // Stretched 2x: a 1024 x 1024 popup from the corner of the desktop.
    WinApp_t::Cfg_t& Cfg = zt::rap::winapp::Cfg();
    Cfg.m_nFullScrW = 1024;
    Cfg.m_nFullScrH = 1024;
    if (nScale != (Cfg.m_bFullScreen ? 1 : 0)) App.SetFullScreen(nScale == 1);
  }

  // The present alone: one draw event of the surface client, against a memcpy of the frame.
  void Finish(WinApp_t& App) {
    if (m_bDone) return;
    m_bDone = true;
    SetScale(App, 0);
    double dStart = Now();
    for (int i = 0; i < g_nFrames; ++i) g_SurfCl.OnDrawEv(WinApp_t::DrawEv_t{}, App);
    ::GdiFlush();
    g_dPresentUs = (Now() - dStart) * 1e6 / g_nFrames;
    std::vector<uint8_t> vDst(512 * 512 * 4);
    const int nCopies = 2000;
    dStart = Now();
    for (int i = 0; i < nCopies; ++i) {
      std::memcpy(vDst.data(), g_SurfCl.GetData(), vDst.size());
      asm volatile("" : : "r"(vDst.data()) : "memory");  // keep every copy
    }
    g_dMemcpyUs = (Now() - dStart) * 1e6 / nCopies;
    App.Quit();
  }

  int m_nStep = 0;
  int m_nWait = 0;
  int m_nDraws = 0;
  int m_nFrame = 0;
  double m_dStart = 0;
  bool m_bDone = false;
};

}  // namespace

bool zt::rap::SetupWinApp(WinApp_t& App, WinApp_t::Cfg_t& Cfg) {
  static Bench_t s_Bench;
  zt::bench::SetUp(App, Cfg, g_SurfCl, s_Bench);
  return true;
}

int main(int argc, char** argv) {
  if (argc > 1) g_nFrames = std::atoi(argv[1]);
  static char szCmdLine[] = "";
  const int nExit = zt::rap::winapp::Run(szCmdLine);
  std::printf("frames per measurement: %d, best of %d rounds\n", g_nFrames, kRounds);
  const char* apszScale[2] = {"1:1 (512 x 512)", "2x (1024 x 1024)"};
  for (int i = 0; i < 2; ++i) {
    const Fps_t& F = g_aFps[i];
    std::printf("%-17s framework %6.1f  raw cycle %6.1f  bare %6.1f  bare+render %6.1f fps\n",
                apszScale[i], F.dFramework, F.dRaw, F.dBare, F.dBareRender);
    // Frame time ratios: how much longer a frame of the framework loop takes.
    std::printf("%-17s framework frame time: %+.1f %% over the raw cycle, %+.1f %% over bare\n", "",
                (F.dRaw / F.dFramework - 1) * 100, (F.dBare / F.dFramework - 1) * 100);
  }
  std::printf("present alone %.1f us   memcpy of the frame %.1f us   ratio %.1f\n", g_dPresentUs,
              g_dMemcpyUs, g_dPresentUs / g_dMemcpyUs);
  return nExit;
}
