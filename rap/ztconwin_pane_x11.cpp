// Internal, X11: a self-drawn edit pane.
#include "rap/ztconwin_pane_x11.h"

#include <algorithm>
#include <string>

#include "rap/ztconwin_platform.h"

namespace zt::rap {

// Shows an EditText_t in a child X window and lets the mouse work on it. Presses and moves change
// the caret, the selection or the top line and set the dirty flag; painting waits until Draw is
// called, which then repaints the whole pane. Pixels and columns are converted by one fixed cell
// size, so the font has to be fixed-pitch for text, selection and caret to line up. Create must
// come before Draw can paint, and Resize gives the pane its working size.
Window XPane_t::Create(Display* pDisplay, Window hParent, const PaneLook_t& Look, long lEvents) {
  m_pDisplay = pDisplay;
  m_Look = Look;
  m_hWnd = ::XCreateSimpleWindow(pDisplay, hParent, 0, 0, 1, 1, 0, Look.uInk, Look.uBg);
  if (!m_hWnd) return 0;
  ::XSelectInput(pDisplay, m_hWnd, lEvents);
  ::XMapWindow(pDisplay, m_hWnd);  // shown with its parent
  return m_hWnd;
}

int XPane_t::CharW() const {
  return m_Look.pFont ? std::max(1, static_cast<int>(m_Look.pFont->max_bounds.width)) : 7;
}

int XPane_t::LineH() const { return m_Look.pFont ? m_Look.pFont->ascent + m_Look.pFont->descent : 14; }

int XPane_t::Capacity() const { return std::max(0, (m_nW - 2 * kMargin) / CharW()); }

int XPane_t::VisibleLines() const { return m_bMulti ? std::max(1, (m_nH - 2 * kMargin) / LineH()) : 1; }

void XPane_t::Resize(int nW, int nH) {
  m_nW = std::max(0, nW);
  m_nH = std::max(0, nH);
  // At least one column, because a width of 0 would switch wrapping off. Wrapping comes before
  // ScrollToCaret, which needs the new line numbers. A pane 300 wide with 7-pixel characters wraps
  // at (300 - 6 - 12) / 7 = 40.
  if (m_bMulti) m_Text.SetWrap(std::max(1, (m_nW - 2 * kMargin - kBarW) / CharW()));
  ScrollToCaret();
  m_bDirty = true;
}

void XPane_t::ScrollBy(int nLines) {
  const int nMaxTop = std::max(0, m_Text.LineCount() - VisibleLines());
  // The inner clamp keeps the sum from overflowing on a huge step. ScrollBy(0) is used to pull the
  // top line back into range after the text or the size has changed.
  m_nTop = std::clamp(m_nTop + std::clamp(nLines, -nMaxTop - 1, nMaxTop + 1), 0, nMaxTop);
  m_bDirty = true;
}

void XPane_t::ScrollToCaret() {
  const int nLine = m_Text.LineFromChar(-1);
  const int nVis = VisibleLines();
  if (nLine >= m_nTop + nVis) m_nTop = nLine - nVis + 1;
  if (nLine < m_nTop) m_nTop = nLine;
  ScrollBy(0);
}

int XPane_t::CharAtPoint(int nX, int nY) const {
  // Half a character is added so that a click goes to the nearer gap between characters.
  const int nCol = (nX - kMargin + CharW() / 2) / CharW();
  // Division rounds towards zero, so a point in the top margin would count as row 0; the extra 1
  // makes it the row above.
  const int nRow = m_bMulti ? (nY - kMargin) / LineH() - (nY < kMargin ? 1 : 0) : 0;
  return m_Text.CharAt(m_bMulti ? m_nTop + nRow : 0, nX < kMargin ? 0 : nCol);
}

void XPane_t::OnPress(int nX, int nY, bool bShift) {
  if (m_bMulti && nX >= m_nW - kBarW) {
    const int nCount = m_Text.LineCount(), nVis = VisibleLines();
    const conwin::Thumb_t Thumb = conwin::ThumbOf(nCount, nVis, m_nTop, TrackH());
    if (nCount <= nVis) return;
    // Above or below the thumb: a page; on it: the thumb follows the pointer.
    if (nY < Thumb.nY) {
      Page(-1);
    } else if (nY >= Thumb.nY + Thumb.nH) {
      Page(1);
    } else {
      m_nDrag = 2;
      // Remembering the offset keeps the thumb from jumping to the pointer: grabbed at 90 with its
      // top at 80, it moves to 90 when the pointer reaches 100.
      m_nThumbGrab = nY - Thumb.nY;
    }
    return;
  }
  m_Text.MoveCaret(CharAtPoint(nX, nY), bShift);
  m_nDrag = 1;
  m_bDirty = true;
}

void XPane_t::OnMotion(int nX, int nY) {
  if (m_nDrag == 2) {
    m_nTop = conwin::TopFromThumb(m_Text.LineCount(), VisibleLines(), nY - m_nThumbGrab, TrackH());
    ScrollBy(0);
  } else if (m_nDrag == 1) {
    // Dragged past the top or bottom: the text scrolls along.
    if (m_bMulti && nY < 0) ScrollBy(-1);
    if (m_bMulti && nY >= m_nH) ScrollBy(1);
    // Done after scrolling, since CharAtPoint counts rows from the current top line.
    m_Text.MoveCaret(CharAtPoint(nX, std::clamp(nY, 0, std::max(0, m_nH - 1))), true);
    m_bDirty = true;
  }
}

bool XPane_t::OnRelease() {
  // Read before the drag state is cleared; releasing the thumb answers false even when text is
  // selected.
  const bool bSelected = m_nDrag == 1 && m_Text.HasSel();
  m_nDrag = 0;
  return bSelected;
}

// The selection background goes first because XDrawString paints only the glyphs' own pixels.
void XPane_t::DrawRun(int nX, int nBase, int nLineY, const std::string& str, bool bSel) {
  if (str.empty()) return;
  if (bSel) {
    ::XSetForeground(m_pDisplay, m_Look.hGC, m_Look.uSelBg);
    ::XFillRectangle(m_pDisplay, m_hWnd, m_Look.hGC, nX, nLineY, static_cast<unsigned>(CharW() * static_cast<int>(str.size())),
                     static_cast<unsigned>(LineH()));
  }
  ::XSetForeground(m_pDisplay, m_Look.hGC, bSel ? m_Look.uSelInk : m_Look.uInk);
  ::XDrawString(m_pDisplay, m_hWnd, m_Look.hGC, nX, nBase, str.data(), static_cast<int>(str.size()));
}

bool XPane_t::Draw(bool bCaret) {
  if (bCaret != m_bCaretShown) m_bDirty = true;
  // Without a window or graphics context the dirty flag stays set, so a later call still paints.
  if (!m_bDirty || !m_pDisplay || !m_hWnd || !m_Look.hGC) return false;
  m_bDirty = false;
  m_bCaretShown = bCaret;
  const int nAscent = m_Look.pFont ? m_Look.pFont->ascent : 11;
  ::XSetForeground(m_pDisplay, m_Look.hGC, m_Look.uBg);
  ::XFillRectangle(m_pDisplay, m_hWnd, m_Look.hGC, 0, 0, static_cast<unsigned>(std::max(1, m_nW)),
                   static_cast<unsigned>(std::max(1, m_nH)));
  const int nCount = m_Text.LineCount();
  const int nVis = VisibleLines();
  const int nSelStart = m_Text.SelStart(), nSelEnd = m_Text.SelEnd();
  // The single line sits in the middle of its height.
  const int nFirstY = m_bMulti ? kMargin : (conwin::kInLineH - LineH()) / 2;
  std::string strLine;
  for (int i = 0; i < nVis && m_nTop + i < nCount; ++i) {
    const int nStart = m_Text.LineIndex(m_nTop + i);
    const int nLen = m_Text.LineLength(nStart);
    strLine.assign(m_Text.Text(), static_cast<size_t>(nStart), static_cast<size_t>(nLen));
    // Control characters other than the line break show as '?'.
    for (char& c : strLine)
      if (static_cast<unsigned char>(c) < 0x20) c = '?';
    const int nLineY = nFirstY + i * LineH();
    const int nBase = nLineY + nAscent;
    // Before, inside and behind the selection.
    const int a = std::clamp(nSelStart - nStart, 0, nLen), b = std::clamp(nSelEnd - nStart, 0, nLen);
    DrawRun(kMargin, nBase, nLineY, strLine.substr(0, static_cast<size_t>(a)), false);
    DrawRun(kMargin + a * CharW(), nBase, nLineY, strLine.substr(static_cast<size_t>(a), static_cast<size_t>(b - a)), true);
    DrawRun(kMargin + b * CharW(), nBase, nLineY, strLine.substr(static_cast<size_t>(b)), false);
    // At a wrap point LineFromChar picks the following line, so the caret is drawn once, at that
    // line's start.
    if (bCaret && m_Text.LineFromChar(-1) == m_nTop + i) {
      const int nCaretX = kMargin + (m_Text.Caret() - nStart) * CharW();
      ::XSetForeground(m_pDisplay, m_Look.hGC, m_Look.uInk);
      ::XDrawLine(m_pDisplay, m_hWnd, m_Look.hGC, nCaretX, nLineY, nCaretX, nLineY + LineH() - 1);
    }
  }
  if (m_bMulti && nCount > nVis && m_nH > 0) {
    const conwin::Thumb_t Thumb = conwin::ThumbOf(nCount, nVis, m_nTop, TrackH());
    ::XSetForeground(m_pDisplay, m_Look.hGC, m_Look.uTrack);
    ::XFillRectangle(m_pDisplay, m_hWnd, m_Look.hGC, m_nW - kBarW, 0, kBarW, static_cast<unsigned>(m_nH));
    ::XSetForeground(m_pDisplay, m_Look.hGC, m_Look.uThumb);
    ::XFillRectangle(m_pDisplay, m_hWnd, m_Look.hGC, m_nW - kBarW + 1, Thumb.nY, kBarW - 2,
                     static_cast<unsigned>(std::max(1, Thumb.nH)));
  }
  return true;
}

}  // namespace zt::rap
