// Internal: a text with the operations of an edit control, for backends that draw their own
// panes. Lines are separated by "\r\n"; a line longer than the wrap width takes several display
// lines (hard breaks every nCols characters). Positions past the end stand for the end. The text
// is narrow (Latin-1, as the panes' font); the selection lies between an anchor and the caret.
#pragma once

#include <string>
#include <vector>

namespace zt::rap {

class EditText_t {
 public:
  // Characters per display line; 0 or less: no wrapping.
  void SetWrap(int nCols);
  int Wrap() const { return m_nCols; }

  const std::string& Text() const { return m_strText; }
  int TextLength() const { return static_cast<int>(m_strText.size()); }
  // Display lines; an empty text has one.
  int LineCount() const;
  // Index of the first character of a display line, or -1 past the last line.
  int LineIndex(int nLine) const;
  // Length of the display line holding that character (its break not counted); -1: the caret's.
  int LineLength(int nCharIdx) const;
  // Display line holding that character; -1: the caret's.
  int LineFromChar(int nCharIdx) const;
  // The character position nearest to column nCol of display line nLine (both clamped).
  int CharAt(int nLine, int nCol) const;

  // Selects [nStart, nEnd) (swapped when reversed, clamped to the text); nStart -1 removes the
  // selection, leaving the caret where it is. The caret is at the larger end.
  void SetSel(int nStart, int nEnd);
  int SelStart() const { return m_nAnchor < m_nCaret ? m_nAnchor : m_nCaret; }
  int SelEnd() const { return m_nAnchor < m_nCaret ? m_nCaret : m_nAnchor; }
  bool HasSel() const { return m_nAnchor != m_nCaret; }
  std::string SelText() const;
  int Caret() const { return m_nCaret; }
  // Moves the caret (clamped); with bExtend the anchor stays, so the selection grows or shrinks.
  void MoveCaret(int nPos, bool bExtend);
  // Replaces the selection with the text; the caret goes behind the inserted text.
  void ReplaceSel(const char* pszText);
  void SetText(const char* pszText);

  // The editing keys of a single line. Without Shift, Left and Right first collapse a selection
  // to its near end; Delete and Backspace remove the selection, or one character.
  void KeyLeft(bool bShift);
  void KeyRight(bool bShift);
  void KeyHome(bool bShift);
  void KeyEnd(bool bShift);
  void KeyDelete();
  void KeyBackspace();
  // Typed or pasted text in place of the selection, cut so that the text stays within nMaxLen
  // characters; returns the number of characters inserted.
  int Insert(const std::string& str, int nMaxLen);

 private:
  void Lay() const;  // display line starts, rebuilt after a change
  void Replace(const char* pText, size_t nLen);

  std::string m_strText;
  int m_nCols = 0;
  int m_nAnchor = 0;
  int m_nCaret = 0;
  mutable std::vector<int> m_vStarts;  // display line starts; empty: to be rebuilt
  mutable std::vector<int> m_vEnds;    // display line ends (before a break)
};

namespace conwin {

// What a single line takes of a pasted text: up to its first line break, without the other
// control characters.
std::string PasteLine(const std::string& str);
// The selections' encodings: UTF-8 from and to the panes' Latin-1 (a character outside it, or a
// malformed sequence, becomes '?').
std::string Latin1ToUtf8(const std::string& str);
std::string Utf8ToLatin1(const std::string& str);

// A vertical scroll bar over nCount lines of which nVis show from nTop, in a track nTrackH
// pixels high: the thumb's top and height, and the top line for a thumb dragged to nThumbY.
struct Thumb_t {
  int nY, nH;
};
Thumb_t ThumbOf(int nCount, int nVis, int nTop, int nTrackH);
int TopFromThumb(int nCount, int nVis, int nThumbY, int nTrackH);

}  // namespace conwin

}  // namespace zt::rap
