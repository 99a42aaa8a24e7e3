// Internal, X11: a self-drawn edit pane, the console's read-only output (several wrapped lines,
// a scroll bar that can be dragged) or its input line (one line with a caret). It holds the
// text as an EditText_t, draws it with its selection, and turns mouse input into caret,
// selection and scroll changes; what keys and selections mean is the console's.
#pragma once

#include <X11/Xlib.h>

#include "rap/ztconwin_edit.h"

namespace zt::rap {

struct PaneLook_t {
  XFontStruct* pFont = nullptr;
  GC hGC = nullptr;
  unsigned long uBg = 0, uInk = 0, uSelBg = 0, uSelInk = 0, uTrack = 0, uThumb = 0;
};

class XPane_t {
 public:
  static constexpr int kMargin = 3;  // text inset
  static constexpr int kBarW = 12;   // scroll bar of the multi-line pane

  explicit XPane_t(bool bMultiLine) : m_bMulti(bMultiLine) {}
  XPane_t(const XPane_t&) = delete;
  XPane_t& operator=(const XPane_t&) = delete;

  // A child window of hParent, mapped with it; 0 when it could not be made.
  Window Create(Display* pDisplay, Window hParent, const PaneLook_t& Look, long lEvents);
  Window Wnd() const { return m_hWnd; }
  EditText_t& Text() { return m_Text; }
  const EditText_t& Text() const { return m_Text; }

  // New size; the multi-line pane wraps its text at the width.
  void Resize(int nW, int nH);
  int CharW() const;
  // Characters of the single line that fit the visible width.
  int Capacity() const;
  int VisibleLines() const;

  void ScrollBy(int nLines);
  void ScrollToEnd() { ScrollBy(m_Text.LineCount()); }
  void ScrollToCaret();
  void Page(int nDir) { ScrollBy(nDir * VisibleLines()); }

  // Mouse, in pane coordinates. A press places the caret (Shift extends the selection) or works
  // the scroll bar; moves with the button held drag the selection or the thumb. Release answers
  // whether a drag of the selection ended with text selected.
  void OnPress(int nX, int nY, bool bShift);
  void OnMotion(int nX, int nY);
  bool OnRelease();
  int CharAtPoint(int nX, int nY) const;

  void Changed() { m_bDirty = true; }
  // Redraws when changed; bCaret shows the caret (the pane has the keyboard).
  bool Draw(bool bCaret);

 private:
  int LineH() const;
  int TrackH() const { return m_nH; }
  void DrawRun(int nX, int nBase, int nLineY, const std::string& str, bool bSel);

  bool m_bMulti;
  Display* m_pDisplay = nullptr;
  Window m_hWnd = 0;
  PaneLook_t m_Look;
  EditText_t m_Text;
  int m_nW = 0, m_nH = 0;
  int m_nTop = 0;        // first display line shown
  int m_nDrag = 0;       // 0 none, 1 selecting, 2 thumb
  int m_nThumbGrab = 0;  // pointer offset into the thumb
  bool m_bCaretShown = false;
  bool m_bDirty = true;
};

}  // namespace zt::rap
