// SPDX-License-Identifier: Zlib
// Two consoles that report each other's input lines; "exit" in either ends the program.
#include <windows.h>

#include "consoles.h"

using zt::rap::ConWin_t;

void QuitConsoles() { ::PostQuitMessage(0); }

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  ConWin_t Con1("Console 1");
  ZT_CHECK(Con1.IsValid());
  ConWin_t Con2("Console 2");
  ZT_CHECK(Con2.IsValid());
  TxtRcvr_t Rcvr1(&Con2);
  TxtRcvr_t Rcvr2(&Con1);
  MSG msg = {};
  SetUpConsoles(Con1, Con2, Rcvr1, Rcvr2);

  while (::GetMessageW(&msg, nullptr, 0, 0)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  return static_cast<int>(msg.wParam);
}
