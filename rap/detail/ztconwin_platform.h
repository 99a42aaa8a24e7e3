// SPDX-License-Identifier: Zlib
// Internal seam of the console window. ztconwin.cpp holds the text flow (receiver dispatch, echo
// and line separation, output trimming, input history) and the layout arithmetic; a backend file
// (ztconwin_win32.cpp, ztconwin_x11.cpp) holds the windows and the two panes. The flow works on
// the panes through the operations of a standard edit control, so every backend offers those.
#pragma once

#include <string>
#include <vector>

#include "rap/ztconwin.h"
#include "sys/ztassert.h"

namespace zt::rap {

namespace conwin {

constexpr int kInitW = 700;        // initial outer size of the main window
constexpr int kInitH = 450;
constexpr int kInLineH = 20;       // height of the input line; the output gets the rest
constexpr int kMaxOutLines = 300;  // output display lines kept (whole text lines are removed)
constexpr int kHistLimit = 50;     // applied before the append: the history holds at most 51
constexpr int kInBufLen = 255;     // buffer size given when the input text is read
constexpr int kCaretEnd = 0xFFFF;  // caret behind an input line (shorter than kInBufLen)
constexpr int kNoDisplayExit = 1;  // exit code of a console program without a display

// Places of the panes in a client area of w x h (both taken from unsigned 16-bit halves).
struct Layout_t {
  int nOutW, nOutH;            // output pane at (0, 0)
  int nInY, nInW, nInH;        // input line at (0, nInY)
};
Layout_t LayOut(unsigned uClW, unsigned uClH);

// Start of the first text line that begins at or after nPos in a text of nLen characters whose
// lines are separated by "\r\n"; nLen when no line begins there.
template <class Char_T>
int LineStartFrom(const Char_T* pText, int nLen, int nPos) {
  if (nPos <= 0) return 0;
  for (int i = nPos < 2 ? 0 : nPos - 2; i + 1 < nLen; ++i)
    if (pText[i] == Char_T('\r') && pText[i + 1] == Char_T('\n')) return i + 2;
  return nLen;
}

// Runs an event handler so that nothing leaves it by an exception (under Win32 it could not
// unwind through the system's frames): what a receiver or an allocation throws is reported and
// the event counts as handled, with the given result.
template <class Fn_T, class Result_T>
Result_T Guarded(Fn_T Fn, Result_T Otherwise) {
  try {
    return Fn();
  } catch (...) {
    ZT_CHECK_FAIL("Exception in a console window procedure!");
    return Otherwise;
  }
}

}  // namespace conwin

// The console's text flow over its two panes. The backend's ConWinImpl_t derives from it and
// supplies the pane operations; the flow decides what is sent, in which order.
class ConFlow_t {
 public:
  ConFlow_t() = default;
  ConFlow_t(const ConFlow_t&) = delete;
  ConFlow_t& operator=(const ConFlow_t&) = delete;
  virtual ~ConFlow_t();

  void AddTxtRcvr(ConWin_t::TxtRcvr_i* pRcvr);
  // Receivers first, then trims the output to its line limit and appends the text as a line.
  // False when a receiver destroyed the console: nothing more was done, and the caller must not
  // touch it either.
  bool AddText(const char* pszText, bool bInput);
  // The Enter key in the input line.
  void EnterLine();
  // The Up and Down keys in the input line.
  void HistUp();
  void HistDown();

  std::vector<ConWin_t::TxtRcvr_i*> m_Rcvrs;  // registration order; not owned
  std::vector<std::string> m_History;         // entered lines, oldest first
  int m_nHistIdx = -1;                        // history cursor; -1: no entry selected

 protected:
  // Output pane, a read-only multi-line edit. OutCheck makes the plain assertion on its handle.
  virtual void OutCheck() = 0;
  virtual int OutLineCount() = 0;          // display lines; an empty pane has one
  virtual int OutLineIndex(int nLine) = 0;  // first character of a display line
  virtual int OutLineStartFrom(int nPos) = 0;  // conwin::LineStartFrom over the pane's text
  virtual void OutSetSel(int nStart, int nEnd) = 0;
  virtual void OutReplaceSel(const char* pszText) = 0;
  virtual int OutTextLength() = 0;
  // Around the trim and the append: a pane that repaints on every change can wait and repaint
  // once afterwards.
  virtual void OutHoldPaint() {}
  virtual void OutResumePaint() {}
  // Input line, a single-line edit. InCheck makes the plain assertion on its handle.
  virtual void InCheck() = 0;
  virtual void InGetText(char* szBuf, int nBufLen) = 0;  // at most nBufLen - 1 chars, terminated
  virtual void InSetText(const char* pszText) = 0;
  virtual void InSetSel(int nStart, int nEnd) = 0;

 private:
  // An addition under way; the console's destructor marks every one it interrupts.
  class Frame_t;
  void ShowHistEntry();

  Frame_t* m_pFrames = nullptr;  // innermost addition under way (receivers may add text)
};

// Supplied by the backend.
ConWinImpl_t* NewConWinImpl(const char* pszTitle);
void DeleteConWinImpl(ConWinImpl_t* pImpl);
ConFlow_t& FlowOf(ConWinImpl_t& Impl);
bool IsConWinValid(const ConWinImpl_t& Impl);
void ShowConWin(ConWinImpl_t& Impl, bool bShow);
void SetConWinPos(ConWinImpl_t& Impl, int nX, int nY, int nW, int nH);

}  // namespace zt::rap
