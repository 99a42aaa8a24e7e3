// SPDX-License-Identifier: Zlib
// ztConWin's receiver and set-up, shared by its Win32 and X11 entry points.
#pragma once

#include <cstring>
#include <string>

#include "rap/ztconwin.h"
#include "sys/ztassert.h"

// Ends the message loop with exit code 0 (supplied by the entry point).
void QuitConsoles();

// Reports every line entered in its console into the target console.
class TxtRcvr_t : public zt::rap::ConWin_t::TxtRcvr_i {
 public:
  explicit TxtRcvr_t(zt::rap::ConWin_t* pTgt) : m_pTgt(pTgt) { ZT_CHECK(m_pTgt); }

  void OnTxt(const char* pszText, bool bInput) override {
    ZT_CHECK(pszText);
    if (!bInput) return;  // program output, including what the other console reports here
    if (std::strcmp(pszText, "exit") == 0) {
      QuitConsoles();
      return;
    }
    const std::string strText = std::string("RECEIVED: ") + pszText;
    m_pTgt->Print(strText.c_str());
  }

 private:
  zt::rap::ConWin_t* m_pTgt;
};

// Cross-wires the consoles, places and shows them and prints the sample messages.
inline void SetUpConsoles(zt::rap::ConWin_t& Con1, zt::rap::ConWin_t& Con2, TxtRcvr_t& Rcvr1, TxtRcvr_t& Rcvr2) {
  Con1.AddTxtRcvr(&Rcvr1);
  Con2.AddTxtRcvr(&Rcvr2);
  Con1.SetPos(20, 20, 750, 260);
  Con2.SetPos(20, 300, 750, 260);
  Con1.Show(true);
  Con2.Show(true);
  Con1.Print("Sample message 1. Type 'exit' to quit the application.");
  Con2.Print("Sample message 2. Type 'exit' to quit the application.");
}
