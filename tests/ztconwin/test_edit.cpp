// The edit-control text of self-drawn panes: display lines, selection, replacement.
#include <gtest/gtest.h>

#include "rap/ztconwin_edit.h"

namespace {

using zt::rap::EditText_t;

EditText_t Make(const char* pszText, int nWrap) {
  EditText_t E;
  E.SetWrap(nWrap);
  E.ReplaceSel(pszText);
  return E;
}

TEST(EditText, CountsDisplayLines) {
  struct Case_t {
    const char* pszText;
    int nWrap;
    int nLines;
    int nFirstLen;
  };
  const Case_t vCases[] = {
      {"", 0, 1, 0},          {"abc", 0, 1, 3},         {"a\r\n", 0, 2, 1},   {"a\r\nbb", 0, 2, 1},
      {"\r\n\r\n", 0, 3, 0},  {"abcdefghij", 4, 3, 4},  {"abcd", 4, 1, 4},    {"abcde\r\nx", 4, 3, 4},
      {"ab\r\ncd", 1, 4, 1},  {"a\nb", 0, 1, 3},  // a lone break is no line break
  };
  for (const Case_t& c : vCases) {
    const EditText_t E = Make(c.pszText, c.nWrap);
    EXPECT_EQ(E.LineCount(), c.nLines) << c.pszText << " / " << c.nWrap;
    EXPECT_EQ(E.LineLength(0), c.nFirstLen) << c.pszText << " / " << c.nWrap;
  }
}

TEST(EditText, LineIndexAndLineFromChar) {
  const EditText_t E = Make("abcdef\r\ngh", 4);  // display lines "abcd", "ef", "gh"
  EXPECT_EQ(E.LineIndex(0), 0);
  EXPECT_EQ(E.LineIndex(1), 4);
  EXPECT_EQ(E.LineIndex(2), 8);
  EXPECT_EQ(E.LineIndex(3), -1);
  EXPECT_EQ(E.LineFromChar(3), 0);
  EXPECT_EQ(E.LineFromChar(4), 1);  // a wrap point starts the next display line
  EXPECT_EQ(E.LineFromChar(9), 2);
  EXPECT_EQ(E.LineLength(5), 2);
  EXPECT_EQ(E.LineLength(-1), 2);  // the caret's line: behind "gh"
}

TEST(EditText, SelectionClampsSwapsAndIsReplaced) {
  EditText_t E = Make("hello world", 0);
  E.SetSel(0xFFFF, 0xFFFF);  // past the end: the end
  EXPECT_EQ(E.Caret(), 11);
  E.ReplaceSel("!");
  EXPECT_EQ(E.Text(), "hello world!");
  E.SetSel(5, 0);  // reversed
  EXPECT_EQ(E.SelStart(), 0);
  EXPECT_EQ(E.Caret(), 5);
  E.ReplaceSel("");
  EXPECT_EQ(E.Text(), " world!");
  E.SetSel(0, 100);  // the trim's "first line and its break" near the end of the text
  E.ReplaceSel("");
  EXPECT_EQ(E.Text(), "");
  EXPECT_EQ(E.LineCount(), 1);
}

TEST(EditText, RewrapsWhenTheWidthChanges) {
  EditText_t E = Make("0123456789", 0);
  EXPECT_EQ(E.LineCount(), 1);
  E.SetWrap(3);
  EXPECT_EQ(E.LineCount(), 4);
  E.SetWrap(10);
  EXPECT_EQ(E.LineCount(), 1);
  E.SetText("x\r\ny");
  EXPECT_EQ(E.LineCount(), 2);
  EXPECT_EQ(E.Caret(), 0);
}

}  // namespace
