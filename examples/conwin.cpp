/*
 * Runs a console window until an entered line starting with q makes its receiver request the quit
 * that ends the message loop.
 */
#include "rap/ztconwin.h"
#ifdef _WIN32
#include <windows.h>
#else
#include "rap/ztconwin_loop.h"
#endif

struct Echo_t : zt::rap::ConWin_t::TxtRcvr_i {
  void OnTxt(const char* pszText, bool bInput) override {
    if (bInput && pszText[0] == 'q') {                   // "quit" ends the program
#ifdef _WIN32
      ::PostQuitMessage(0);
#else
      zt::rap::conwin::QuitLoop(0);
#endif
    }
  }
};

int main() {  // target zt::ztconwin
  zt::rap::ConWin_t Con("My console");
  Echo_t Echo;
  Con.AddTxtRcvr(&Echo);
  Con.SetPos(20, 20, 750, 260);
  Con.Show(true);
  Con.Print("Ready. Enter quit to end.");
#ifdef _WIN32
  MSG Msg;
  // GetMessageW gives 0 for WM_QUIT and -1 on failure; either ends the loop.
  while (::GetMessageW(&Msg, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&Msg);
    ::DispatchMessageW(&Msg);
  }
  return 0;
#else
  return zt::rap::conwin::RunLoop();
#endif
}
