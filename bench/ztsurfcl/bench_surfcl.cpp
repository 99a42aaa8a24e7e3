// SPDX-License-Identifier: Zlib
// Frames per second of the surface client on the native X11 build, in one window on the display
// of $DISPLAY (Xvfb in practice), measured side by side:
//
//   Framework       the ztSurfCl loop through the framework's own polling pass: run event,
//                   re-render of the top half, Redraw, paint, draw event, conversion, XPutImage
//   BarePut         only XPutImage of the same, already converted image into the same window
//   BareShm         only the put of the same image through shared memory (MIT-SHM), with the
//                   same wait for the previous put as the surface client: its path when the
//                   server offers it
//   ByHand          the same work as the framework loop written against Xlib: re-render,
//                   conversion and scaling, XPutImage
//   ByHandShm       the same through shared memory: the framework's path when the server
//                   offers MIT-SHM
//   FrameworkByHandShm  Framework and ByHandShm in turn, a block of frames each: the judged
//                   figure (the framework's own cost), both seeing the server at the same pace
//   Present         one draw event of the surface client alone;  Memcpy  a copy of the frame
//   OwnWork         the frame's work in the program alone: re-render and conversion, no put
//
// at 512 x 512 (scale 1) and with the client 1024 x 1024 (scale 2, stretched). The summary
// compares frame times: the framework against the same loop by hand on the same path (its own
// cost) and against the bare put. A frame cannot take less than the program's own work, so that
// work against the bare put is printed beside it as the limit of the second figure.
// Without a display it prints a note and exits 0.
#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/common/ztbench.h"
#include "rap/ztsurfcl.h"
#include "rap/detail/ztsurfcl_x11.h"
#include "rap/ztwinapp.h"
#include "rap/detail/ztwinapp_core.h"
#include "rap/detail/ztwinapp_x11.h"
#include "bench_frame.h"

namespace {

using zt::rap::SurfCl_t;
using zt::rap::WinApp_t;
namespace winapp = zt::rap::winapp;

SurfCl_t g_SurfCl(false, 512, 512);
int g_nFrame = 0;
int g_nDraws = 0;

void RenderTop() { zt::bench::RenderTop(g_SurfCl, ++g_nFrame); }

class Client_t : public WinApp_t::EvRcvr_i {
 public:
  void OnInitEv(const WinApp_t::InitEv_t&, WinApp_t&) override { zt::bench::RenderAll(g_SurfCl); }
  void OnRunEv(const WinApp_t::RunEv_t&, WinApp_t& App) override {
    RenderTop();
    App.Redraw();
  }
  void OnDrawEv(const WinApp_t::DrawEv_t&, WinApp_t&) override { ++g_nDraws; }
};

Display* Dpy() { return winapp::x11::GetDisplay(); }
Window Win() { return winapp::x11::WindowOf(WinApp_t::Get().GetHWnd()); }

// One frame of the framework's polling loop: passes until the next draw event.
void FrameworkFrame() {
  const int nDraws = g_nDraws;
  int nExitCode = 0;
  while (g_nDraws == nDraws) winapp::PumpOnce(&nExitCode);
}

// 512 x 512 windowed, or a 1024 x 1024 popup from the corner; waits until the size took effect.
void SetScale(int nScale) {
  WinApp_t::Cfg_t& Cfg = winapp::Cfg();
  Cfg.m_nFullScrW = Cfg.m_nFullScrH = 1024;
  if ((nScale == 2) != Cfg.m_bFullScreen) WinApp_t::Get().SetFullScreen(nScale == 2);
  for (int i = 0; i < 20; ++i) FrameworkFrame();
  XSync(Dpy(), False);
  for (int i = 0; i < 5; ++i) FrameworkFrame();
}

int Side(int nScale) { return 512 * nScale; }

// The X server works behind the client; a sync every few frames keeps the backlog bounded.
void Throttle(int64_t nIter) {
  if ((nIter & 15) == 15) XSync(Dpy(), False);
}

void BM_Framework(benchmark::State& State) {
  SetScale(static_cast<int>(State.range(0)));
  int64_t n = 0;
  for (auto _ : State) {
    FrameworkFrame();
    Throttle(n++);
  }
  XSync(Dpy(), False);
}

// An image of the client size in the display's format, converted by hand.
struct HandImage_t {
  XImage* m_pImg = nullptr;
  std::vector<uint32_t> m_vBuf;
  zt::rap::surfcl::x11::Blitter_t m_Blitter;
  GC m_hGc = nullptr;

  explicit HandImage_t(int nSide) {
    Display* pDpy = Dpy();
    const int nScreen = DefaultScreen(pDpy);
    Visual* pVisual = DefaultVisual(pDpy, nScreen);
    m_Blitter.SetFormat({32, static_cast<uint32_t>(pVisual->red_mask),
                         static_cast<uint32_t>(pVisual->green_mask),
                         static_cast<uint32_t>(pVisual->blue_mask)});
    m_Blitter.SetSizes(512, 512, nSide, nSide);
    m_pImg = XCreateImage(pDpy, pVisual, static_cast<unsigned>(DefaultDepth(pDpy, nScreen)),
                          ZPixmap, 0, nullptr, static_cast<unsigned>(nSide),
                          static_cast<unsigned>(nSide), 32, 0);
    m_vBuf.resize(static_cast<size_t>(m_pImg->bytes_per_line) * nSide / 4);
    m_pImg->data = reinterpret_cast<char*>(m_vBuf.data());
    m_pImg->byte_order = LSBFirst;
    m_hGc = XCreateGC(pDpy, Win(), 0, nullptr);
    Convert();
  }
  ~HandImage_t() {
    m_pImg->data = nullptr;
    XDestroyImage(m_pImg);
    XFreeGC(Dpy(), m_hGc);
  }
  void Convert() {
    m_Blitter.Blit(g_SurfCl.GetData(), reinterpret_cast<uint8_t*>(m_pImg->data),
                   m_pImg->bytes_per_line);
  }
  void Put() {
    XPutImage(Dpy(), Win(), m_hGc, m_pImg, 0, 0, 0, 0, static_cast<unsigned>(m_pImg->width),
              static_cast<unsigned>(m_pImg->height));
  }
};

void BM_BarePut(benchmark::State& State) {
  const int nScale = static_cast<int>(State.range(0));
  SetScale(nScale);
  HandImage_t Img(Side(nScale));
  int64_t n = 0;
  for (auto _ : State) {
    Img.Put();
    Throttle(n++);
  }
  XSync(Dpy(), False);
}

// The same image in memory shared with the server; Put waits for the previous put first.
struct ShmImage_t {
  XImage* m_pImg = nullptr;
  XShmSegmentInfo m_Shm = {};
  GC m_hGc = nullptr;
  bool m_bBusy = false;
  HandImage_t m_Conv;  // for its converter

  explicit ShmImage_t(int nSide) : m_Conv(nSide) {
    Display* pDpy = Dpy();
    const int nScreen = DefaultScreen(pDpy);
    m_pImg = XShmCreateImage(pDpy, DefaultVisual(pDpy, nScreen),
                             static_cast<unsigned>(DefaultDepth(pDpy, nScreen)), ZPixmap, nullptr,
                             &m_Shm, static_cast<unsigned>(nSide), static_cast<unsigned>(nSide));
    m_Shm.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(m_pImg->bytes_per_line) * nSide,
                         IPC_CREAT | 0600);
    m_Shm.shmaddr = m_pImg->data = static_cast<char*>(shmat(m_Shm.shmid, nullptr, 0));
    XShmAttach(pDpy, &m_Shm);
    XSync(pDpy, False);
    shmctl(m_Shm.shmid, IPC_RMID, nullptr);
    Convert();
    m_hGc = XCreateGC(pDpy, Win(), 0, nullptr);
  }
  void Convert() {
    if (m_bBusy) XSync(Dpy(), False);  // the server is done reading the previous frame
    m_bBusy = false;
    m_Conv.m_Blitter.Blit(g_SurfCl.GetData(), reinterpret_cast<uint8_t*>(m_pImg->data), m_pImg->bytes_per_line);
  }
  ~ShmImage_t() {
    XSync(Dpy(), False);
    XShmDetach(Dpy(), &m_Shm);
    XDestroyImage(m_pImg);
    shmdt(m_Shm.shmaddr);
    XFreeGC(Dpy(), m_hGc);
  }
  void Put() {
    if (m_bBusy) XSync(Dpy(), False);
    XShmPutImage(Dpy(), Win(), m_hGc, m_pImg, 0, 0, 0, 0, static_cast<unsigned>(m_pImg->width),
                 static_cast<unsigned>(m_pImg->height), False);
    XFlush(Dpy());
    m_bBusy = true;
  }
};

// False (the state skipped) when the server lacks MIT-SHM.
bool HasShm(benchmark::State& State) {
  if (XShmQueryExtension(Dpy())) return true;
  State.SkipWithError("the server has no MIT-SHM");
  return false;
}

// One frame by hand through shared memory: the framework's rendering and conversion, then the put.
void ByHandShmFrame(ShmImage_t& Img) {
  RenderTop();
  Img.Convert();
  Img.Put();
}

// Frames through shared memory at the scale of the state: the put alone, or with the frame's
// rendering and conversion as the framework does them.
void ShmLoop(benchmark::State& State, bool bRender) {
  if (!HasShm(State)) return;
  const int nScale = static_cast<int>(State.range(0));
  SetScale(nScale);
  ShmImage_t Img(Side(nScale));
  for (auto _ : State) {
    if (bRender)
      ByHandShmFrame(Img);
    else
      Img.Put();
  }
  XSync(Dpy(), False);
}

void BM_BareShm(benchmark::State& State) { ShmLoop(State, false); }
void BM_ByHandShm(benchmark::State& State) { ShmLoop(State, true); }

// The framework's frames and the same frames by hand through shared memory, in turn, a block of
// each per iteration, each timed on its own. The separate benchmarks run seconds apart, and the
// X server's pace (a process of its own) shifted between them, so that their ratio read 1.05 in
// one run and 1.6 in the next; taken in turn, both see the same server. Counter "framework":
// the framework's frame time over the frame by hand.
void BM_FrameworkByHandShm(benchmark::State& State) {
  if (!HasShm(State)) return;
  using Clock_t = std::chrono::steady_clock;
  constexpr int kFrames = 16;  // a block: as many as the framework's loop puts between syncs
  const int nScale = static_cast<int>(State.range(0));
  SetScale(nScale);
  ShmImage_t Img(Side(nScale));
  Clock_t::duration tFramework{}, tByHand{};
  for (auto _ : State) {
    XSync(Dpy(), False);
    Clock_t::time_point t0 = Clock_t::now();
    for (int i = 0; i < kFrames; ++i) FrameworkFrame();
    XSync(Dpy(), False);
    tFramework += Clock_t::now() - t0;
    t0 = Clock_t::now();
    for (int i = 0; i < kFrames; ++i) ByHandShmFrame(Img);
    XSync(Dpy(), False);
    tByHand += Clock_t::now() - t0;
  }
  State.counters["framework"] = std::chrono::duration<double>(tFramework).count() /
                                std::chrono::duration<double>(tByHand).count();
}

void BM_ByHand(benchmark::State& State) {
  const int nScale = static_cast<int>(State.range(0));
  SetScale(nScale);
  HandImage_t Img(Side(nScale));
  int64_t n = 0;
  for (auto _ : State) {
    RenderTop();
    Img.Convert();
    Img.Put();
    Throttle(n++);
  }
  XSync(Dpy(), False);
}

void BM_Present(benchmark::State& State) {
  SetScale(static_cast<int>(State.range(0)));
  int64_t n = 0;
  for (auto _ : State) {
    g_SurfCl.OnDrawEv(WinApp_t::DrawEv_t{}, WinApp_t::Get());
    Throttle(n++);
  }
  XSync(Dpy(), False);
}

void BM_Memcpy(benchmark::State& State) {
  std::vector<SurfCl_t::PxFmt8888_t> vDst(512 * 512);
  for (auto _ : State) {
    std::memcpy(vDst.data(), g_SurfCl.GetData(), vDst.size() * sizeof vDst[0]);
    benchmark::ClobberMemory();
  }
}

// The client's own work per frame, for reading the figures above: the conversion into a plain
// buffer, with or without the re-render before it.
void ConvertLoop(benchmark::State& State, bool bRender) {
  zt::rap::surfcl::x11::Blitter_t Blitter;
  Blitter.SetFormat({32, 0xFF0000u, 0xFF00u, 0xFFu});
  const int nSide = Side(static_cast<int>(State.range(0)));
  Blitter.SetSizes(512, 512, nSide, nSide);
  std::vector<uint32_t> vDst(static_cast<size_t>(nSide) * nSide);
  for (auto _ : State) {
    if (bRender) RenderTop();
    Blitter.Blit(g_SurfCl.GetData(), reinterpret_cast<uint8_t*>(vDst.data()), nSide * 4);
    benchmark::ClobberMemory();
  }
}
void BM_Convert(benchmark::State& State) { ConvertLoop(State, false); }
void BM_OwnWork(benchmark::State& State) { ConvertLoop(State, true); }
void BM_Render(benchmark::State& State) {
  for (auto _ : State) {
    RenderTop();
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_Framework)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BarePut)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareShm)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ByHand)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ByHandShm)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameworkByHandShm)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Present)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Convert)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OwnWork)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Render)->Unit(benchmark::kMicrosecond);


}  // namespace

bool zt::rap::SetupWinApp(WinApp_t& App, WinApp_t::Cfg_t& Cfg) {
  static Client_t s_Client;
  zt::bench::SetUp(App, Cfg, g_SurfCl, s_Client);
  return true;
}

int main(int argc, char** argv) {
  if (!std::getenv("DISPLAY") || !Dpy()) {
    std::printf("no display: the presentation benchmarks need one (DISPLAY)\n");
    return 0;
  }
  if (!zt::bench::Init(&argc, argv, "ztsurfcl_bench")) return 1;
  static char szCmdLine[] = "";
  int nStartCode = 0;
  if (!winapp::Start(szCmdLine, &nStartCode)) return 1;
  for (const char* pszScale : {"1", "2"}) {
    const std::string strArg = std::string("/") + pszScale, strAt = std::string("scale ") + pszScale;
    // The framework's own cost: the same frame written by hand on the same path (shared memory
    // here) is the bare loop it is judged against, the two timed in turn in one benchmark.
    zt::bench::AddCounter(strAt + ": framework frame time / same loop by hand, same path",
                          "BM_FrameworkByHandShm" + strArg, "framework", zt::bench::AtMost(1.1));
    zt::bench::AddRatio(strAt + ": framework frame time / same loop by hand, same path, apart",
                        "BM_Framework" + strArg, "BM_ByHandShm" + strArg);
    zt::bench::AddRatio(strAt + ": framework frame time / same loop by hand, XPutImage",
                        "BM_Framework" + strArg, "BM_ByHand" + strArg);
    zt::bench::AddRatio(strAt + ": framework frame time / bare put, same path (MIT-SHM)",
                        "BM_Framework" + strArg, "BM_BareShm" + strArg);
    zt::bench::AddRatio(strAt + ": limit: render + conversion alone / bare put, same path",
                        "BM_OwnWork" + strArg, "BM_BareShm" + strArg);
    zt::bench::AddRatio(strAt + ": framework frame time / bare XPutImage", "BM_Framework" + strArg,
                        "BM_BarePut" + strArg);
  }
  zt::bench::AddRatio("present alone / memcpy of the frame", "BM_Present/1", "BM_Memcpy");
  zt::bench::SetQuickFilter("BM_(Framework|ByHandShm|FrameworkByHandShm|BareShm|OwnWork)/1$");
  const int nResult = zt::bench::RunAndReport();
  WinApp_t::Get().Quit();
  int nExitCode = 0;
  while (winapp::PumpOnce(&nExitCode)) {
  }
  return nResult ? nResult : nExitCode;
}
