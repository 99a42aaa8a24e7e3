// Internal: the edit-control text of self-drawn panes.
#include "rap/ztconwin_edit.h"

#include <algorithm>
#include <cstring>

namespace zt::rap {

void EditText_t::SetWrap(int nCols) {
  if (nCols == m_nCols) return;
  m_nCols = nCols;
  m_vStarts.clear();
}

void EditText_t::Lay() const {
  if (!m_vStarts.empty()) return;
  m_vEnds.clear();
  const int nLen = TextLength();
  int nStart = 0;
  for (;;) {
    const size_t nBreak = m_strText.find("\r\n", static_cast<size_t>(nStart));
    const int nEnd = nBreak == std::string::npos ? nLen : static_cast<int>(nBreak);
    // A text line becomes one display line per nCols characters (at least one).
    int nPos = nStart;
    do {
      const int nStop = m_nCols > 0 ? std::min(nEnd, nPos + m_nCols) : nEnd;
      m_vStarts.push_back(nPos);
      m_vEnds.push_back(nStop);
      nPos = nStop;
    } while (nPos < nEnd);
    if (nEnd == nLen) break;
    nStart = nEnd + 2;
  }
}

int EditText_t::LineCount() const {
  Lay();
  return static_cast<int>(m_vStarts.size());
}

int EditText_t::LineIndex(int nLine) const {
  Lay();
  return nLine >= 0 && nLine < static_cast<int>(m_vStarts.size()) ? m_vStarts[static_cast<size_t>(nLine)] : -1;
}

int EditText_t::LineFromChar(int nCharIdx) const {
  Lay();
  if (nCharIdx < 0) nCharIdx = m_nSelEnd;
  // The last display line starting at or before the character. A character at a wrap point
  // belongs to the line it starts.
  const auto it = std::upper_bound(m_vStarts.begin(), m_vStarts.end(), nCharIdx);
  return static_cast<int>(it - m_vStarts.begin()) - 1;
}

int EditText_t::LineLength(int nCharIdx) const {
  const size_t nLine = static_cast<size_t>(LineFromChar(nCharIdx));
  return m_vEnds[nLine] - m_vStarts[nLine];
}

void EditText_t::SetSel(int nStart, int nEnd) {
  const int nLen = TextLength();
  auto Clamp = [nLen](int n) { return n < 0 || n > nLen ? nLen : n; };
  if (nStart == -1) {
    m_nSelStart = m_nSelEnd;
    return;
  }
  nStart = Clamp(nStart);
  nEnd = Clamp(nEnd);
  m_nSelStart = std::min(nStart, nEnd);
  m_nSelEnd = std::max(nStart, nEnd);
}

void EditText_t::ReplaceSel(const char* pszText) {
  const size_t nIns = std::strlen(pszText);
  m_strText.replace(static_cast<size_t>(m_nSelStart), static_cast<size_t>(m_nSelEnd - m_nSelStart), pszText, nIns);
  m_nSelStart = m_nSelEnd = m_nSelStart + static_cast<int>(nIns);
  m_vStarts.clear();
}

void EditText_t::SetText(const char* pszText) {
  m_strText = pszText;
  m_nSelStart = m_nSelEnd = 0;
  m_vStarts.clear();
}

}  // namespace zt::rap
