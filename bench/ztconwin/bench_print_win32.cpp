// SPDX-License-Identifier: Zlib
// Time per Print of a console whose output is at its line limit, beside the same edit control
// appended to directly (caret to the end, EM_REPLACESEL, no trimming and no receivers). Runs
// under Wine or Windows on a display, each side once shown (as in a program: every change is
// painted) and once hidden (the controls' own work).
// Usage: ztconwin_bench_win32 [prints [prints-shown]]   (default 10000 each; painting every change
// is slow under Wine, so a smaller count for the shown run keeps the run short)
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "rap/ztconwin.h"

namespace {

double Now() {
  LARGE_INTEGER n, f;
  ::QueryPerformanceCounter(&n);
  ::QueryPerformanceFrequency(&f);
  return static_cast<double>(n.QuadPart) / static_cast<double>(f.QuadPart);
}

void Pump() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

std::string Line(int i) { return "RECEIVED: benchmark line number " + std::to_string(i); }

// Seconds per Print of a console filled to its limit beforehand.
double TimeConWin(int nPrints, bool bShow) {
  zt::rap::ConWin_t Con("Bench");
  Con.SetPos(20, 20, 750, 260);
  Con.Show(bShow);
  for (int i = 0; i < 310; ++i) Con.Print(Line(i).c_str());  // at the limit from here on
  Pump();
  const double dStart = Now();
  for (int i = 0; i < nPrints; ++i) {
    Con.Print(Line(i).c_str());
    if (i % 100 == 0) Pump();  // let it paint now and then, as a message loop would
  }
  Pump();
  return (Now() - dStart) / nPrints;
}

// The peer: a bare edit control of the same kind, appended to without any limit.
double TimeEdit(int nPrints, bool bShow) {
  HWND hEdit = ::CreateWindowExW(WS_EX_STATICEDGE, L"EDIT", L"",
                                 WS_OVERLAPPEDWINDOW | WS_VSCROLL | ES_READONLY | ES_MULTILINE, 20, 300, 750,
                                 260, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
  ::SendMessageW(hEdit, EM_SETLIMITTEXT, 0, 0);
  ::ShowWindow(hEdit, bShow ? SW_SHOW : SW_HIDE);
  auto Append = [hEdit](int i) {
    const int nLen = ::GetWindowTextLengthW(hEdit);
    ::SendMessageW(hEdit, EM_SETSEL, nLen, nLen);
    ::SendMessageA(hEdit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>((Line(i) + "\r\n").c_str()));
  };
  for (int i = 0; i < 310; ++i) Append(i);
  Pump();
  const double dStart = Now();
  for (int i = 0; i < nPrints; ++i) {
    Append(i);
    if (i % 100 == 0) Pump();
  }
  Pump();
  const double dTime = (Now() - dStart) / nPrints;
  ::DestroyWindow(hEdit);
  return dTime;
}

}  // namespace

int main(int argc, char** argv) {
  const int nHidden = argc > 1 ? std::atoi(argv[1]) : 10000;
  const int nShown = argc > 2 ? std::atoi(argv[2]) : nHidden;
  if (nHidden <= 0 || nShown <= 0) return 2;
  for (bool bShow : {false, true}) {
    const int nPrints = bShow ? nShown : nHidden;
    const double dCon = TimeConWin(nPrints, bShow);
    const double dEdit = TimeEdit(nPrints, bShow);
    std::printf("%s, %d prints: ConWin_t::Print at the 300-line limit %.1f us per call; "
                "bare edit append (grows to %d lines) %.1f us per call; ratio %.2f\n",
                bShow ? "shown" : "hidden", nPrints, dCon * 1e6, nPrints + 310, dEdit * 1e6, dCon / dEdit);
  }
  return 0;
}
