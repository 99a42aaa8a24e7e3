// Internal: the edit-control text of self-drawn panes.
#include "rap/ztconwin_edit.h"

#include <algorithm>
#include <cstring>

namespace zt::rap {

// Keeps the text in one string and works out its display lines only when asked. Line queries run
// Lay, which fills the start and end tables if the start table is empty; SetWrap, SetText and
// Replace empty it to force that. Edits at the selection go through Replace, so the deletion keys
// first select a character and then replace it with nothing. The conwin functions clean and
// convert text and map scroll positions to thumb pixels and back.
void EditText_t::SetWrap(int nCols) {
  if (nCols == m_nCols) return;
  m_nCols = nCols;
  m_vStarts.clear();
}

// Only m_vStarts tells whether the layout is current, so a change of text or wrap width must clear
// it. With 4 columns, "abcdefghij\r\nk" gives starts 0, 4, 8, 12 and ends 4, 8, 10, 13.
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
    // Testing at the bottom gives an empty line an entry too, even after a final break, so the
    // tables always hold a first line.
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
  if (nCharIdx < 0) nCharIdx = m_nCaret;
  // The last display line starting at or before the character. A character at a wrap point
  // belongs to the line it starts.
  const auto it = std::upper_bound(m_vStarts.begin(), m_vStarts.end(), nCharIdx);
  return static_cast<int>(it - m_vStarts.begin()) - 1;
}

int EditText_t::LineLength(int nCharIdx) const {
  const size_t nLine = static_cast<size_t>(LineFromChar(nCharIdx));
  return m_vEnds[nLine] - m_vStarts[nLine];
}

int EditText_t::CharAt(int nLine, int nCol) const {
  Lay();
  const int nLast = static_cast<int>(m_vStarts.size()) - 1;
  const size_t n = static_cast<size_t>(std::clamp(nLine, 0, nLast));
  return m_vStarts[n] + std::clamp(nCol, 0, m_vEnds[n] - m_vStarts[n]);
}

void EditText_t::SetSel(int nStart, int nEnd) {
  const int nLen = TextLength();
  // A negative position means the end, so SetSel(0, -1) selects everything; only a start of -1
  // removes the selection.
  auto Clamp = [nLen](int n) { return n < 0 || n > nLen ? nLen : n; };
  if (nStart == -1) {
    m_nAnchor = m_nCaret;
    return;
  }
  nStart = Clamp(nStart);
  nEnd = Clamp(nEnd);
  m_nAnchor = std::min(nStart, nEnd);
  m_nCaret = std::max(nStart, nEnd);
}

std::string EditText_t::SelText() const {
  return m_strText.substr(static_cast<size_t>(SelStart()), static_cast<size_t>(SelEnd() - SelStart()));
}

void EditText_t::MoveCaret(int nPos, bool bExtend) {
  m_nCaret = std::clamp(nPos, 0, TextLength());
  if (!bExtend) m_nAnchor = m_nCaret;
}

void EditText_t::ReplaceSel(const char* pszText) { Replace(pszText, std::strlen(pszText)); }

void EditText_t::Replace(const char* pText, size_t nLen) {
  const int nStart = SelStart();
  m_strText.replace(static_cast<size_t>(nStart), static_cast<size_t>(SelEnd() - nStart), pText, nLen);
  m_nAnchor = m_nCaret = nStart + static_cast<int>(nLen);
  m_vStarts.clear();
}

void EditText_t::SetText(const char* pszText) {
  m_strText = pszText;
  m_nAnchor = m_nCaret = 0;
  m_vStarts.clear();
}

void EditText_t::KeyLeft(bool bShift) {
  MoveCaret(!bShift && HasSel() ? SelStart() : m_nCaret - 1, bShift);
}

void EditText_t::KeyRight(bool bShift) {
  MoveCaret(!bShift && HasSel() ? SelEnd() : m_nCaret + 1, bShift);
}

void EditText_t::KeyHome(bool bShift) { MoveCaret(0, bShift); }
void EditText_t::KeyEnd(bool bShift) { MoveCaret(TextLength(), bShift); }

// At the end of the text MoveCaret clamps, so the selection stays empty and the replacement
// changes nothing.
void EditText_t::KeyDelete() {
  if (!HasSel()) MoveCaret(m_nCaret + 1, true);
  ReplaceSel("");
}

void EditText_t::KeyBackspace() {
  if (!HasSel()) MoveCaret(m_nCaret - 1, true);
  ReplaceSel("");
}

int EditText_t::Insert(const std::string& str, int nMaxLen) {
  // Selected characters count as room because they are replaced: with a limit of 10 and 9
  // characters, 3 of them selected, 4 more fit. A text over the limit gets no room.
  const int nRoom = std::max(0, nMaxLen - (TextLength() - (SelEnd() - SelStart())));
  const std::string strIns = str.substr(0, static_cast<size_t>(nRoom));
  // Nothing to insert, or nothing fits: the selection stays, as when a key is refused.
  if (strIns.empty()) return 0;
  Replace(strIns.data(), strIns.size());
  return static_cast<int>(strIns.size());
}

namespace conwin {

std::string PasteLine(const std::string& str) {
  std::string strLine;
  for (const char c : str) {
    if (c == '\r' || c == '\n') break;
    const unsigned char u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u != 0x7F) strLine += c;
  }
  return strLine;
}

std::string Latin1ToUtf8(const std::string& str) {
  std::string strOut;
  for (const char c : str) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x80) {
      strOut += c;
    } else {
      // Two bytes cover everything up to 0xFF: 0xE9 becomes 0xC3 0xA9.
      strOut += static_cast<char>(0xC0 | (u >> 6));
      strOut += static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  return strOut;
}

std::string Utf8ToLatin1(const std::string& str) {
  std::string strOut;
  const size_t nLen = str.size();
  for (size_t i = 0; i < nLen;) {
    const unsigned char u = static_cast<unsigned char>(str[i]);
    int nMore = u < 0x80 ? 0 : (u & 0xE0) == 0xC0 ? 1 : (u & 0xF0) == 0xE0 ? 2 : (u & 0xF8) == 0xF0 ? 3 : -1;
    if (nMore < 0) {  // a stray continuation byte or an invalid lead
      strOut += '?';
      ++i;
      continue;
    }
    unsigned long uCode = nMore == 0 ? u : u & (0x3F >> nMore);
    size_t j = i + 1;
    for (; j < nLen && j <= i + static_cast<size_t>(nMore); ++j) {
      const unsigned char uc = static_cast<unsigned char>(str[j]);
      if ((uc & 0xC0) != 0x80) break;
      uCode = (uCode << 6) | (uc & 0x3F);
    }
    if (j != i + 1 + static_cast<size_t>(nMore)) {  // cut short
      strOut += '?';
      // Resumes at the byte that broke the sequence, so that it is not swallowed: 0xC3 followed by
      // "A" gives "?A".
      i = j;
      continue;
    }
    strOut += uCode <= 0xFF ? static_cast<char>(uCode) : '?';
    i = j;
  }
  return strOut;
}

Thumb_t ThumbOf(int nCount, int nVis, int nTop, int nTrackH) {
  if (nCount <= nVis || nCount <= 0 || nTrackH <= 0) return Thumb_t{0, nTrackH};
  // Wide enough to be caught however long the text.
  const int nH = std::min(nTrackH, std::max(12, static_cast<int>(static_cast<long long>(nTrackH) * nVis / nCount)));
  // The early return leaves nCount above nVis, so the divisor is positive. 100 lines, 20 visible,
  // top 40 and a 200-pixel track give height 40 and position 160 * 40 / 80 = 80.
  const int nY = static_cast<int>(static_cast<long long>(nTrackH - nH) * std::clamp(nTop, 0, nCount - nVis) / (nCount - nVis));
  return Thumb_t{nY, nH};
}

int TopFromThumb(int nCount, int nVis, int nThumbY, int nTrackH) {
  const Thumb_t Thumb = ThumbOf(nCount, nVis, 0, nTrackH);
  const int nRange = nTrackH - Thumb.nH;
  if (nCount <= nVis || nRange <= 0) return 0;
  const long long nY = std::clamp(nThumbY, 0, nRange);
  return static_cast<int>((nY * (nCount - nVis) + nRange / 2) / nRange);
}

}  // namespace conwin

}  // namespace zt::rap
