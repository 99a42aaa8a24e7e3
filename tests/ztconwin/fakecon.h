// A console whose panes are plain strings behaving like the platform's edit controls: lines
// separated by "\r\n", optionally wrapped every nWrap characters into display lines, a selection
// that replacement overwrites, and positions past the end clamped to it.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "rap/ztconwin_platform.h"
#include "sys/ztassert.h"

namespace zt::test {

class FakeCon_t : public rap::ConFlow_t {
 public:
  explicit FakeCon_t(int nWrap = 0) : m_nWrap(nWrap) {}
  void SetWrap(int nWrap) { m_nWrap = nWrap; }  // the pane was resized

  std::string m_strOut;
  std::string m_strIn;
  int m_nOutSelStart = 0, m_nOutSelEnd = 0;
  int m_nInSelStart = 0, m_nInSelEnd = 0;
  // Stand-ins of the backend's handles, so that the checks read as in the backend.
  const void* m_hOutWnd = this;
  const void* m_hInWnd = this;

  // The output's lines as the user reads them.
  std::vector<std::string> OutLines() const {
    std::vector<std::string> vLines;
    if (m_strOut.empty()) return vLines;
    size_t nStart = 0;
    for (;;) {
      const size_t nBreak = m_strOut.find("\r\n", nStart);
      vLines.push_back(m_strOut.substr(nStart, nBreak - nStart));
      if (nBreak == std::string::npos) return vLines;
      nStart = nBreak + 2;
    }
  }

  // Display lines: each text line takes max(1, ceil(length / nWrap)) of them.
  std::vector<std::string> DisplayLines() const {
    std::vector<std::string> vDisp;
    const std::vector<std::string> vLines = m_strOut.empty() ? std::vector<std::string>{""} : OutLines();
    for (const std::string& strLine : vLines) {
      size_t nPos = 0;
      do {
        const size_t nLen = m_nWrap > 0 ? static_cast<size_t>(m_nWrap) : std::string::npos;
        vDisp.push_back(strLine.substr(nPos, nLen));
        nPos += m_nWrap > 0 ? nLen : strLine.size();
      } while (nPos < strLine.size());
    }
    return vDisp;
  }

  using rap::ConFlow_t::AddText;

 protected:
  void OutCheck() override { ZT_CHECK(m_hOutWnd); }
  int OutLineCount() override { return static_cast<int>(DisplayLines().size()); }
  int OutLineIndex(int nLine) override {
    const std::vector<std::string> vDisp = DisplayLines();
    if (nLine < 0 || nLine >= static_cast<int>(vDisp.size())) return -1;
    // Display lines of one text line follow each other; a break separates text lines.
    int nIdx = 0, nInLine = 0;
    const std::vector<std::string> vLines = m_strOut.empty() ? std::vector<std::string>{""} : OutLines();
    for (size_t i = 0, nText = 0; static_cast<int>(i) < nLine; ++i) {
      nIdx += static_cast<int>(vDisp[i].size());
      nInLine += static_cast<int>(vDisp[i].size());
      if (nInLine >= static_cast<int>(vLines[nText].size())) {
        nIdx += 2;
        nInLine = 0;
        ++nText;
      }
    }
    return nIdx;
  }
  int OutLineStartFrom(int nPos) override {
    return rap::conwin::LineStartFrom(m_strOut.data(), static_cast<int>(m_strOut.size()), nPos);
  }
  void OutSetSel(int nStart, int nEnd) override { Select(m_strOut, nStart, nEnd, m_nOutSelStart, m_nOutSelEnd); }
  void OutReplaceSel(const char* pszText) override {
    Replace(m_strOut, pszText, m_nOutSelStart, m_nOutSelEnd);
  }
  int OutTextLength() override { return static_cast<int>(m_strOut.size()); }
  void InCheck() override { ZT_CHECK(m_hInWnd); }
  void InGetText(char* szBuf, int nBufLen) override {
    const size_t nLen = std::min(m_strIn.size(), static_cast<size_t>(nBufLen - 1));
    m_strIn.copy(szBuf, nLen);
    szBuf[nLen] = '\0';
  }
  void InSetText(const char* pszText) override {
    m_strIn = pszText;
    m_nInSelStart = m_nInSelEnd = 0;
  }
  void InSetSel(int nStart, int nEnd) override { Select(m_strIn, nStart, nEnd, m_nInSelStart, m_nInSelEnd); }

 private:
  static void Select(const std::string& str, int nStart, int nEnd, int& nSelStart, int& nSelEnd) {
    const int nLen = static_cast<int>(str.size());
    nSelStart = std::min(nStart, nLen);
    nSelEnd = std::min(nEnd, nLen);
    if (nSelStart > nSelEnd) std::swap(nSelStart, nSelEnd);
  }
  static void Replace(std::string& str, const char* pszText, int& nSelStart, int& nSelEnd) {
    str.replace(static_cast<size_t>(nSelStart), static_cast<size_t>(nSelEnd - nSelStart), pszText);
    nSelStart = nSelEnd = nSelStart + static_cast<int>(std::string(pszText).size());
  }

  int m_nWrap;
};

}  // namespace zt::test
