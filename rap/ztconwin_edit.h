// Internal: a text with the operations of an edit control, for backends that draw their own
// panes. Lines are separated by "\r\n"; a line longer than the wrap width takes several display
// lines (hard breaks every nCols characters). Positions past the end stand for the end.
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
  // Display line holding that character.
  int LineFromChar(int nCharIdx) const;

  // Selects [nStart, nEnd) (swapped when reversed, clamped to the text); nStart -1 removes the
  // selection, leaving the caret where it is. The caret is at nEnd.
  void SetSel(int nStart, int nEnd);
  int SelStart() const { return m_nSelStart; }
  int Caret() const { return m_nSelEnd; }
  // Replaces the selection with the text; the caret goes behind the inserted text.
  void ReplaceSel(const char* pszText);
  void SetText(const char* pszText);

 private:
  void Lay() const;  // display line starts, rebuilt after a change

  std::string m_strText;
  int m_nCols = 0;
  int m_nSelStart = 0;
  int m_nSelEnd = 0;
  mutable std::vector<int> m_vStarts;  // display line starts; empty: to be rebuilt
  mutable std::vector<int> m_vEnds;    // display line ends (before a break)
};

}  // namespace zt::rap
