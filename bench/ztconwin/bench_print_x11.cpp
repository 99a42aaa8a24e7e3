// Print of a native (X11) console, shown on $DISPLAY (Xvfb in practice) with its output at the
// line limit, measured beside the least a program must do to show the same: one fill of the pane
// and the visible lines drawn with Xlib into a window of the same size, in the same font.
//
//   Print          Print of a 40-character line, then the pending events and the redraw (the
//                  console's loop pass), up to the server's answer
//   XlibDraw       the pane's visible lines drawn once, up to the server's answer
//   PrintModel     Print alone: trim, append and scroll in the pane's text, no drawing
//
// Without a display it prints a note and exits 0.
#include <benchmark/benchmark.h>

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/common/ztbench.h"
#include "rap/ztconwin.h"
#include "rap/ztconwin_loop.h"

namespace {

constexpr int kW = 750, kH = 260;  // as ztConWin's consoles
constexpr int kOutH = kH - 20;

std::string Line(int i) { return "RECEIVED: benchmark line number " + std::to_string(100000 + i); }

zt::rap::ConWin_t* g_pCon = nullptr;
int g_nLine = 0;

void BM_Print(benchmark::State& State) {
  for (auto _ : State) {
    g_pCon->Print(Line(++g_nLine).c_str());
    zt::rap::conwin::PumpLoop();
  }
}

void BM_PrintModel(benchmark::State& State) {
  for (auto _ : State) g_pCon->Print(Line(++g_nLine).c_str());
  zt::rap::conwin::PumpLoop();
}

// The peer: a window of the pane's size, cleared and filled with the lines the pane shows.
Display* g_pPeer = nullptr;
Window g_hPeer = 0;
GC g_hGC = nullptr;
XFontStruct* g_pFont = nullptr;

void BM_XlibDraw(benchmark::State& State) {
  const int nLineH = g_pFont->ascent + g_pFont->descent;
  const int nVis = (kOutH - 6) / nLineH;
  std::vector<std::string> vLines;
  for (int i = 0; i < nVis; ++i) vLines.push_back(Line(i));
  int n = 0;
  for (auto _ : State) {
    vLines[static_cast<size_t>(n % nVis)] = Line(n);  // the text changes as the pane's does
    ++n;
    ::XSetForeground(g_pPeer, g_hGC, 0xF0F0F0);
    ::XFillRectangle(g_pPeer, g_hPeer, g_hGC, 0, 0, kW, kOutH);
    ::XSetForeground(g_pPeer, g_hGC, 0);
    for (int i = 0; i < nVis; ++i)
      ::XDrawString(g_pPeer, g_hPeer, g_hGC, 3, 3 + g_pFont->ascent + i * nLineH, vLines[static_cast<size_t>(i)].data(),
                    static_cast<int>(vLines[static_cast<size_t>(i)].size()));
    ::XSync(g_pPeer, False);
  }
}

BENCHMARK(BM_Print)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_XlibDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrintModel)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("DISPLAY")) {
    std::printf("no display: the console benchmarks need one (DISPLAY)\n");
    return 0;
  }
  g_pPeer = ::XOpenDisplay(nullptr);
  if (!g_pPeer) {
    std::printf("no display: the console benchmarks need one (DISPLAY)\n");
    return 0;
  }
  if (!zt::bench::Init(&argc, argv, "ztconwin_bench")) return 1;
  zt::rap::ConWin_t Con("Bench");
  g_pCon = &Con;
  Con.SetPos(20, 20, kW, kH);
  Con.Show(true);
  for (int i = 0; i < 310; ++i) Con.Print(Line(i).c_str());  // at the limit from here on
  for (int i = 0; i < 20; ++i) zt::rap::conwin::PumpLoop();

  g_pFont = ::XLoadQueryFont(g_pPeer, "-misc-fixed-medium-r-normal--14-*-*-*-c-*-iso8859-1");
  if (!g_pFont) g_pFont = ::XLoadQueryFont(g_pPeer, "fixed");
  g_hPeer = ::XCreateSimpleWindow(g_pPeer, DefaultRootWindow(g_pPeer), 20, 300, kW, kOutH, 0, 0, 0xF0F0F0);
  ::XMapWindow(g_pPeer, g_hPeer);
  g_hGC = ::XCreateGC(g_pPeer, g_hPeer, 0, nullptr);
  ::XSetFont(g_pPeer, g_hGC, g_pFont->fid);
  ::XSync(g_pPeer, False);

  zt::bench::AddRatio("Print, shown, at the line limit / the visible text drawn once with Xlib", "BM_Print",
                      "BM_XlibDraw", zt::bench::AtMost(2));
  zt::bench::AddRatio("Print without drawing / the visible text drawn once", "BM_PrintModel", "BM_XlibDraw");
  zt::bench::SetQuickFilter("BM_(Print|XlibDraw)$");
  const int nResult = zt::bench::RunAndReport();
  ::XFreeGC(g_pPeer, g_hGC);
  ::XFreeFont(g_pPeer, g_pFont);
  ::XCloseDisplay(g_pPeer);
  return nResult;
}
