// The edit-control text of self-drawn panes: display lines, selection, replacement.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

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

// Keys of the input line over "hello" with the caret at the end: L/R Left/Right, H/E Home/End,
// upper case with Shift, D Delete, B Backspace, text in quotes typed (within 8 characters).
TEST(EditText, EditingKeys) {
  struct Case_t {
    const char* pszKeys;
    const char* pszText;
    int nSelStart, nSelEnd;
  };
  const Case_t vCases[] = {
      {"", "hello", 5, 5},          {"LL", "hello", 3, 3},        {"LLLLLLL", "hello", 0, 0},
      {"RR", "hello", 5, 5},        {"H", "hello", 0, 0},         {"HE", "hello", 5, 5},
      {"LLB", "helo", 2, 2},        {"LLD", "helo", 3, 3},        {"HB", "hello", 0, 0},
      {"D", "hello", 5, 5},         {"LLl", "hello", 2, 3},       {"LLlD", "helo", 2, 2},
      {"LLlL", "hello", 2, 2},      {"LLlR", "hello", 3, 3},      {"h", "hello", 0, 5},
      {"hB", "", 0, 0},             {"hLe", "hello", 0, 5},       {"LLh\"J\"", "Jlo", 1, 1},
      {"H\"123\"", "123hello", 3, 3}, {"\"abcdef\"", "helloabc", 8, 8},  // the rest does not fit
      {"LLLr", "hello", 2, 3},      {"LLLrr\"X\"", "heXo", 3, 3},   {"LLLrrR", "hello", 4, 4},
  };
  for (const Case_t& c : vCases) {
    EditText_t E = Make("hello", 0);
    for (const char* p = c.pszKeys; *p; ++p) {
      switch (*p) {
        case 'L': case 'l': E.KeyLeft(*p == 'l'); break;
        case 'R': case 'r': E.KeyRight(*p == 'r'); break;
        case 'H': case 'h': E.KeyHome(*p == 'h'); break;
        case 'E': case 'e': E.KeyEnd(*p == 'e'); break;
        case 'D': E.KeyDelete(); break;
        case 'B': E.KeyBackspace(); break;
        case '"': {
          const char* pEnd = std::strchr(p + 1, '"');
          E.Insert(std::string(p + 1, pEnd), 8);
          p = pEnd;
          break;
        }
        default: FAIL() << *p;
      }
    }
    EXPECT_EQ(E.Text(), c.pszText) << c.pszKeys;
    EXPECT_EQ(E.SelStart(), c.nSelStart) << c.pszKeys;
    EXPECT_EQ(E.SelEnd(), c.nSelEnd) << c.pszKeys;
  }
}

TEST(EditText, SelectionTextAndInsertLimits) {
  EditText_t E = Make("abcdef", 0);
  E.MoveCaret(4, false);
  E.MoveCaret(1, true);  // dragged backwards: the caret leads
  EXPECT_EQ(E.Caret(), 1);
  EXPECT_EQ(E.SelText(), "bcd");
  EXPECT_EQ(E.SelStart(), 1);
  EXPECT_EQ(E.SelEnd(), 4);
  EXPECT_EQ(E.Insert("", 10), 0);  // an empty paste keeps the selection
  EXPECT_EQ(E.SelText(), "bcd");
  EXPECT_EQ(E.Insert("XYZW", 6), 3);  // the selection's room and no more
  EXPECT_EQ(E.Text(), "aXYZef");
  EXPECT_EQ(E.Insert("Q", 6), 0);
  EXPECT_EQ(E.Text(), "aXYZef");
  EXPECT_EQ(E.Insert("Q", -5), 0);
  E.MoveCaret(-7, false);
  EXPECT_EQ(E.Caret(), 0);
  EXPECT_EQ(E.Insert(std::string("N\0N", 3), 10), 3);  // the count is what went in
  EXPECT_EQ(E.Text(), std::string("N\0NaXYZef", 9));
  E.SetText("aXYZef");
  E.MoveCaret(1 << 30, true);
  EXPECT_EQ(E.SelText(), "aXYZef");
}

TEST(EditText, CharAtClampsToTheDisplayLine) {
  const EditText_t E = Make("abcdef\r\ngh", 4);  // display lines "abcd", "ef", "gh"
  EXPECT_EQ(E.CharAt(0, 2), 2);
  EXPECT_EQ(E.CharAt(0, 99), 4);
  EXPECT_EQ(E.CharAt(1, 99), 6);  // behind "ef", before its break
  EXPECT_EQ(E.CharAt(2, -3), 8);
  EXPECT_EQ(E.CharAt(99, 1), 9);
  EXPECT_EQ(E.CharAt(-1, 0), 0);
  EXPECT_EQ(Make("", 0).CharAt(0, 5), 0);
}

TEST(ConText, PasteLineTakesTheFirstLineWithoutControls) {
  using zt::rap::conwin::PasteLine;
  EXPECT_EQ(PasteLine("one\r\ntwo"), "one");
  EXPECT_EQ(PasteLine("one\ntwo"), "one");
  EXPECT_EQ(PasteLine("\nx"), "");
  EXPECT_EQ(PasteLine("a\tb\x7f\x01" "c"), "abc");
  EXPECT_EQ(PasteLine("caf\xe9"), "caf\xe9");
}

TEST(ConText, Latin1AndUtf8) {
  using zt::rap::conwin::Latin1ToUtf8;
  using zt::rap::conwin::Utf8ToLatin1;
  EXPECT_EQ(Latin1ToUtf8("caf\xe9 \xff"), "caf\xc3\xa9 \xc3\xbf");
  struct Case_t {
    const char* pszUtf8;
    const char* pszLatin1;
  };
  for (const Case_t& c : {Case_t{"plain", "plain"}, Case_t{"caf\xc3\xa9", "caf\xe9"},
                          Case_t{"\xe2\x82\xac" "5", "?5"},          // the euro sign is not Latin-1
                          Case_t{"\xf0\x9f\x98\x80!", "?!"},       // nor are four-byte characters
                          Case_t{"\x80x", "?x"},                   // stray continuation
                          Case_t{"\xc3", "?"}, Case_t{"\xe2\x82", "?"},  // cut short at the end
                          Case_t{"\xc3x", "?x"}, Case_t{"\xff\xfe", "??"}}) {
    EXPECT_EQ(Utf8ToLatin1(c.pszUtf8), c.pszLatin1) << c.pszUtf8;
  }
  std::string strAll;
  for (int i = 1; i < 256; ++i) strAll += static_cast<char>(i);
  EXPECT_EQ(Utf8ToLatin1(Latin1ToUtf8(strAll)), strAll);
}

TEST(ConScrollBar, ThumbFollowsTheTopLineAndBack) {
  using zt::rap::conwin::ThumbOf;
  using zt::rap::conwin::TopFromThumb;
  // Everything visible: the thumb fills the track.
  EXPECT_EQ(ThumbOf(10, 20, 0, 200).nH, 200);
  EXPECT_EQ(TopFromThumb(10, 20, 50, 200), 0);
  const auto T0 = ThumbOf(300, 30, 0, 200), TEnd = ThumbOf(300, 30, 270, 200);
  EXPECT_EQ(T0.nY, 0);
  EXPECT_EQ(T0.nH, 20);
  EXPECT_EQ(TEnd.nY + TEnd.nH, 200);
  EXPECT_EQ(ThumbOf(300, 30, 9999, 200).nY, TEnd.nY);  // clamped
  // A thumb dragged to any pixel shows the lines that put it there.
  for (int nY = 0; nY <= 180; ++nY) EXPECT_EQ(ThumbOf(300, 30, TopFromThumb(300, 30, nY, 200), 200).nY, nY) << nY;
  EXPECT_EQ(TopFromThumb(300, 30, -50, 200), 0);
  EXPECT_EQ(TopFromThumb(300, 30, 500, 200), 270);
  // Many lines: the thumb stays big enough to catch; huge counts do not overflow.
  EXPECT_EQ(ThumbOf(100000, 10, 0, 200).nH, 12);
  EXPECT_EQ(ThumbOf(0x7FFFFFFF, 10, 0x7FFFFFFF, 0x7FFF).nY + 12, 0x7FFF);
  EXPECT_EQ(TopFromThumb(0x7FFFFFFF, 10, 0x7FFF, 0x7FFF), 0x7FFFFFFF - 10);
  EXPECT_EQ(ThumbOf(300, 30, 0, 0).nH, 0);
}

}  // namespace
