// SPDX-License-Identifier: Zlib
// Two consoles that report each other's input lines; "exit" in either ends the program.
// The native entry point: the consoles' own event loop stands in for the Win32 message loop.
#include "consoles.h"
#include "rap/ztconwin_loop.h"

using zt::rap::ConWin_t;

void QuitConsoles() { zt::rap::conwin::QuitLoop(0); }

int main() {
  ConWin_t Con1("Console 1");
  ZT_CHECK(Con1.IsValid());
  ConWin_t Con2("Console 2");
  ZT_CHECK(Con2.IsValid());
  TxtRcvr_t Rcvr1(&Con2);
  TxtRcvr_t Rcvr2(&Con1);
  SetUpConsoles(Con1, Con2, Rcvr1, Rcvr2);
  return zt::rap::conwin::RunLoop();
}
