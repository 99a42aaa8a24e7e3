// Two consoles that report each other's input lines; "exit" in either ends the program.
#include <windows.h>

#include <cstring>
#include <string>

#include "rap/ztconwin.h"
#include "sys/ztassert.h"

using zt::rap::ConWin_t;

namespace {

// Reports every line entered in its console into the target console.
class TxtRcvr_t : public ConWin_t::TxtRcvr_i {
 public:
  explicit TxtRcvr_t(ConWin_t* pTgt) : m_pTgt(pTgt) { ZT_CHECK(m_pTgt); }

  void OnTxt(const char* pszText, bool bInput) override {
    ZT_CHECK(pszText);
    if (!bInput) return;  // program output, including what the other console reports here
    if (std::strcmp(pszText, "exit") == 0) {
      ::PostQuitMessage(0);
      return;
    }
    const std::string strText = std::string("RECEIVED: ") + pszText;
    m_pTgt->Print(strText.c_str());
  }

 private:
  ConWin_t* m_pTgt;
};

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  ConWin_t Con1("Console 1");
  ZT_CHECK(Con1.IsValid());
  ConWin_t Con2("Console 2");
  ZT_CHECK(Con2.IsValid());
  TxtRcvr_t Rcvr1(&Con2);
  TxtRcvr_t Rcvr2(&Con1);
  MSG msg = {};

  Con1.AddTxtRcvr(&Rcvr1);
  Con2.AddTxtRcvr(&Rcvr2);
  Con1.SetPos(20, 20, 750, 260);
  Con2.SetPos(20, 300, 750, 260);
  Con1.Show(true);
  Con2.Show(true);
  Con1.Print("Sample message 1. Type 'exit' to quit the application.");
  Con2.Print("Sample message 2. Type 'exit' to quit the application.");

  while (::GetMessageW(&msg, nullptr, 0, 0)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  return static_cast<int>(msg.wParam);
}
