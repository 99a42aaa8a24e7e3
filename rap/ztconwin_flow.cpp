// SPDX-License-Identifier: Zlib
// Console window: the text flow and the layout arithmetic, shared by every backend.
#include <cstring>
#include <string>

#include "rap/detail/ztconwin_platform.h"
#include "sys/ztassert.h"

namespace zt::rap {

namespace conwin {

Layout_t LayOut(unsigned uClW, unsigned uClH) {
  const int nW = static_cast<int>(uClW);
  const int nH = static_cast<int>(uClH);
  return Layout_t{nW, nH - kInLineH, nH - kInLineH, nW, kInLineH};
}

}  // namespace conwin

// A receiver may destroy the console it is called for (a program closing a console on a command
// typed into it). The additions under way on it live on the stack, chained from the console; its
// destructor cuts each one loose, and an addition that finds itself cut loose returns at once.
class ConFlow_t::Frame_t {
 public:
  explicit Frame_t(ConFlow_t& Flow) : m_pFlow(&Flow), m_pOuter(Flow.m_pFrames) {
    Flow.m_pFrames = this;
  }
  ~Frame_t() {
    if (m_pFlow) m_pFlow->m_pFrames = m_pOuter;  // also when a receiver throws
  }
  Frame_t(const Frame_t&) = delete;
  Frame_t& operator=(const Frame_t&) = delete;
  bool Gone() const { return m_pFlow == nullptr; }

  ConFlow_t* m_pFlow;  // null once the console is destroyed
  Frame_t* m_pOuter;
};

ConFlow_t::~ConFlow_t() {
  for (Frame_t* pFrame = m_pFrames; pFrame; pFrame = pFrame->m_pOuter) pFrame->m_pFlow = nullptr;
}

void ConFlow_t::AddTxtRcvr(ConWin_t::TxtRcvr_i* pRcvr) {
  ZT_CHECK(pRcvr);
  if (pRcvr) m_Rcvrs.push_back(pRcvr);
}

bool ConFlow_t::AddText(const char* pszText, bool bInput) {
  OutCheck();
  // The count is read once: a receiver added by a receiver does not see this text. Indexing
  // (rather than iterating) stays valid when such an addition reallocates the list.
  {
    const Frame_t Frame(*this);
    const size_t nRcvrs = m_Rcvrs.size();
    for (size_t i = 0; i < nRcvrs; ++i) {
      m_Rcvrs[i]->OnTxt(pszText, bInput);
      if (Frame.Gone()) return false;
    }
  }

  // Above the limit, the first text lines go whole, as many as hold the display lines over it: a
  // cut inside a wrapped line would leave the rest of that line behind.
  OutHoldPaint();
  const int nLines = OutLineCount();
  if (nLines > conwin::kMaxOutLines) {
    OutSetSel(0, OutLineStartFrom(OutLineIndex(nLines - conwin::kMaxOutLines)));
    OutReplaceSel("");
  }
  // Appended at the real end, however long the text has grown.
  const int nEnd = OutTextLength();
  OutSetSel(nEnd, nEnd);
  // Each text starts a line of its own; the output never ends with a break. Break, echo mark
  // and text go in as one replacement: each replacement of a shown pane repaints it.
  if (nEnd == 0 && !bInput) {
    OutReplaceSel(pszText);
  } else {
    std::string strAdd;
    strAdd.reserve(std::strlen(pszText) + 4);
    if (nEnd > 0) strAdd += "\r\n";
    if (bInput) strAdd += "> ";
    strAdd += pszText;
    OutReplaceSel(strAdd.c_str());
  }
  OutResumePaint();
  return true;
}

void ConFlow_t::EnterLine() {
  InCheck();
  char szBuf[conwin::kInBufLen + 1] = {};
  InGetText(szBuf, conwin::kInBufLen);
  if (szBuf[0] == '\0') return;
  if (!AddText(szBuf, true)) return;
  while (m_History.size() > static_cast<size_t>(conwin::kHistLimit)) m_History.erase(m_History.begin());
  m_History.emplace_back(szBuf);
  m_nHistIdx = -1;
  InSetText("");
}

void ConFlow_t::HistUp() {
  const int n = static_cast<int>(m_History.size());
  if (n <= 0) return;
  if (m_nHistIdx == -1) m_nHistIdx = n;
  if (--m_nHistIdx < 0) m_nHistIdx = 0;
  ShowHistEntry();
}

void ConFlow_t::HistDown() {
  const int n = static_cast<int>(m_History.size());
  if (n <= 0) return;
  if (m_nHistIdx == -1) m_nHistIdx = n - 2;
  if (++m_nHistIdx > n - 1) m_nHistIdx = n - 1;
  ShowHistEntry();
}

void ConFlow_t::ShowHistEntry() {
  InCheck();
  InSetText(m_History[static_cast<size_t>(m_nHistIdx)].c_str());
  InSetSel(conwin::kCaretEnd, conwin::kCaretEnd);
}

}  // namespace zt::rap
