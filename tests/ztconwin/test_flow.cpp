// SPDX-License-Identifier: Zlib
// The console's text flow over edit-like panes: dispatch, echo and separation, trimming, history.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checkrec.h"
#include "fakecon.h"

namespace {

using zt::rap::ConWin_t;
using zt::test::CheckRecorder_t;
using zt::test::FakeCon_t;
using Lines_t = std::vector<std::string>;

// Drives a console whose panes are plain strings, so its behaviour can be checked without a
// window. A test calls AddText, or fills m_strIn and calls EnterLine, then compares the output,
// the history or what the receivers recorded. Rcvr_t stores each call as a Call_t together with
// the output at that moment, which shows whether dispatch ran before the append. The trim tests
// depend on the wrap width, because the limit counts display lines while whole text lines are
// removed. Failed checks are collected by CheckRecorder_t, and the line search and the layout are
// also tested directly as free functions.
struct Call_t {
  std::string strText;
  bool bInput;
  std::string strOutThen;  // the output at the moment of the call
  bool operator==(const Call_t& o) const {
    return strText == o.strText && bInput == o.bInput && strOutThen == o.strOutThen;
  }
};

class Rcvr_t : public ConWin_t::TxtRcvr_i {
 public:
  // Without a console strOutThen stays empty, which suits tests that look only at the texts.
  explicit Rcvr_t(const FakeCon_t* pCon = nullptr) : m_pCon(pCon) {}
  void OnTxt(const char* pszText, bool bInput) override {
    m_vCalls.push_back({pszText, bInput, m_pCon ? m_pCon->m_strOut : ""});
  }
  std::vector<Call_t> m_vCalls;

 private:
  const FakeCon_t* m_pCon;
};

void Enter(FakeCon_t& Con, const std::string& strLine) {
  Con.m_strIn = strLine;
  Con.EnterLine();
}

TEST(ConFlow, EachTextStartsALineAndInputIsMarked) {
  FakeCon_t Con;
  // The break goes in front of a text, and only when there is output already: "a" stands alone,
  // then "b" brings "\r\n" with it.
  Con.AddText("a", false);
  EXPECT_EQ(Con.m_strOut, "a");
  Con.AddText("b", false);
  EXPECT_EQ(Con.m_strOut, "a\r\nb");
  Enter(Con, "c");
  EXPECT_EQ(Con.m_strOut, "a\r\nb\r\n> c");
  EXPECT_EQ(Con.m_strIn, "");
  // An empty text still starts a line; the output never ends with a break of its own.
  Con.AddText("", false);
  EXPECT_EQ(Con.m_strOut, "a\r\nb\r\n> c\r\n");
}

TEST(ConFlow, ReceiversGetTheTextFirstInRegistrationOrder) {
  FakeCon_t Con;
  Rcvr_t R1(&Con), R2(&Con);
  Con.AddTxtRcvr(&R1);
  Con.AddTxtRcvr(&R2);
  Con.AddText("printed", false);
  Enter(Con, "typed");
  // Each call shows the output from before its own text: empty for "printed", then "printed" for
  // "typed". Receivers get the bare text; the "> " mark is put on the echo alone.
  const std::vector<Call_t> vExpected = {{"printed", false, ""}, {"typed", true, "printed"}};
  EXPECT_EQ(R1.m_vCalls, vExpected);
  EXPECT_EQ(R2.m_vCalls, vExpected);
  EXPECT_EQ(Con.m_strOut, "printed\r\n> typed");
}

TEST(ConFlow, ReceiverAddedDuringDispatchWaitsForTheNextText) {
  FakeCon_t Con;
  Rcvr_t Late;
  struct Adder_t : ConWin_t::TxtRcvr_i {
    FakeCon_t* pCon;
    Rcvr_t* pLate;
    int nCalls = 0;
    void OnTxt(const char*, bool) override {
      // Enough additions to make the list reallocate under the dispatch loop.
      if (nCalls++ == 0)
        for (int i = 0; i < 64; ++i) pCon->AddTxtRcvr(pLate);
    }
  } Adder;
  Adder.pCon = &Con;
  Adder.pLate = &Late;
  Con.AddTxtRcvr(&Adder);
  Con.AddText("first", false);
  // The dispatch must not reach entries that were appended while it runs.
  EXPECT_TRUE(Late.m_vCalls.empty());
  Con.AddText("second", false);
  EXPECT_EQ(Late.m_vCalls.size(), 64u);  // added 64 times, called 64 times
  EXPECT_EQ(Adder.nCalls, 2);
}

TEST(ConFlow, ReportIntoAnotherConsoleIsProgramOutputThere) {
  FakeCon_t Con1, Con2;
  struct Report_t : ConWin_t::TxtRcvr_i {
    FakeCon_t* pTgt = nullptr;
    void OnTxt(const char* pszText, bool bInput) override {
      // The forwarded text arrives with bInput false, so Report2 ignores it. Without this
      // condition the two consoles would pass one line back and forth without end.
      if (bInput) pTgt->AddText((std::string("RECEIVED: ") + pszText).c_str(), false);
    }
  } Report1, Report2;
  Report1.pTgt = &Con2;
  Report2.pTgt = &Con1;
  Rcvr_t Seen2;
  Con1.AddTxtRcvr(&Report1);
  Con2.AddTxtRcvr(&Report2);
  Con2.AddTxtRcvr(&Seen2);
  Enter(Con1, "hello");
  EXPECT_EQ(Con1.m_strOut, "> hello");
  EXPECT_EQ(Con2.m_strOut, "RECEIVED: hello");
  EXPECT_EQ(Seen2.m_vCalls, (std::vector<Call_t>{{"RECEIVED: hello", false, ""}}));
}

// A program may close a console from its own receiver (a "close" command typed into it): what
// the console still had to do for that text is dropped, and the receivers after it are not
// called for it. Printed and entered, and from inside a text the receiver printed there itself.
TEST(ConFlow, ReceiverMayDestroyItsConsole) {
  struct Closer_t : ConWin_t::TxtRcvr_i {
    FakeCon_t* pCon = nullptr;
    bool bEchoFirst = false;
    void OnTxt(const char* pszText, bool) override {
      if (!pCon || std::string(pszText) != "close") return;
      FakeCon_t* p = pCon;
      pCon = nullptr;
      if (bEchoFirst) p->AddText("closing", false);  // a text of its own, then the console goes
      delete p;
    }
  };
  for (const bool bInput : {false, true}) {
    for (const bool bEchoFirst : {false, true}) {
      Closer_t Closer;
      Closer.bEchoFirst = bEchoFirst;
      Rcvr_t After;
      Closer.pCon = new FakeCon_t;
      Closer.pCon->AddTxtRcvr(&Closer);
      Closer.pCon->AddTxtRcvr(&After);
      FakeCon_t* pCon = Closer.pCon;
      pCon->AddText("open", false);
      if (bInput)
        Enter(*pCon, "close");
      else
        pCon->AddText("close", false);
      EXPECT_EQ(Closer.pCon, nullptr);
      // "open" and, when the closer printed, "closing"; never "close".
      std::vector<std::string> vSeen;
      for (const Call_t& Call : After.m_vCalls) vSeen.push_back(Call.strText);
      EXPECT_EQ(vSeen, bEchoFirst ? Lines_t({"open", "closing"}) : Lines_t({"open"}))
          << bInput << bEchoFirst;
    }
  }
}

TEST(ConFlow, EmptyEnterDoesNothing) {
  FakeCon_t Con;
  Rcvr_t R;
  Con.AddTxtRcvr(&R);
  Con.AddText("x", false);
  Enter(Con, "");
  EXPECT_EQ(Con.m_strOut, "x");
  EXPECT_EQ(R.m_vCalls.size(), 1u);
  EXPECT_TRUE(Con.m_History.empty());
}

TEST(ConFlow, AtMost254CharactersAreTaken) {
  FakeCon_t Con;
  Enter(Con, std::string(300, 'x'));
  // The "> " mark comes on top of the 254 characters, and the history holds the shortened line
  // too.
  EXPECT_EQ(Con.m_strOut, "> " + std::string(254, 'x'));
  EXPECT_EQ(Con.m_History, Lines_t{std::string(254, 'x')});
}

TEST(ConFlow, TrimKeepsTheNewestLinesBelowTheLimitBeforeEachAddition) {
  // With 311 texts, each addition from the 302nd on finds 301 lines, drops one and appends one.
  // That is ten dropped, so L11 to L311 remain.
  struct Case_t {
    int nTexts;
    size_t nLines;
    std::string strFirst;
  };
  // The trim runs before the append, so the output settles at 301 lines.
  for (const Case_t& c : {Case_t{300, 300, "L1"}, Case_t{301, 301, "L1"}, Case_t{302, 301, "L2"},
                          Case_t{311, 301, "L11"}}) {
    FakeCon_t Con;
    for (int i = 1; i <= c.nTexts; ++i) Con.AddText(("L" + std::to_string(i)).c_str(), false);
    const Lines_t vLines = Con.OutLines();
    EXPECT_EQ(vLines.size(), c.nLines) << c.nTexts;
    EXPECT_EQ(vLines.front(), c.strFirst) << c.nTexts;
    EXPECT_EQ(vLines.back(), "L" + std::to_string(c.nTexts)) << c.nTexts;
  }
}

TEST(ConFlow, TrimCountsDisplayLinesAndRemovesWholeTextLines) {
  FakeCon_t Con(10);
  for (int i = 0; i < 150; ++i) Con.AddText("0123456789abcde", false);  // two display lines each
  ASSERT_EQ(Con.DisplayLines().size(), 300u);
  Con.AddText("tail", false);  // 300 are not above the limit: nothing is trimmed
  EXPECT_EQ(Con.DisplayLines().size(), 301u);
  Con.AddText("more", false);
  // One display line over the limit takes the whole first text line with it.
  Lines_t vLines = Con.OutLines();
  // The 301 display lines are one too many. The cut falls inside the first text line and moves on
  // to the start of the next, so two display lines go: 301 - 2 + 1 = 300.
  EXPECT_EQ(Con.DisplayLines().size(), 300u);
  EXPECT_EQ(vLines.size(), 151u);
  EXPECT_EQ(vLines.front(), "0123456789abcde");
  EXPECT_EQ(vLines.back(), "more");
  for (const std::string& strLine : vLines) EXPECT_TRUE(strLine == "0123456789abcde" || strLine == "tail" ||
                                                        strLine == "more") << strLine;
}

TEST(ConFlow, TrimAfterANarrowPaneKeepsOnlyWholeLines) {
  // At 10 columns the 301 lines take 903 display lines, 603 too many, so 201 text lines go and 100
  // stay. At one column they take 7525, 7225 too many, so 289 go and 12 stay.
  struct Case_t {
    int nWrap;         // at the print
    size_t nKept;      // text lines kept of the 300 before the new one
  };
  // Lines of 25 characters: one display line each when wide, 3 at 10 columns, 25 at one column.
  for (const Case_t& c : {Case_t{0, 300}, Case_t{25, 300}, Case_t{10, 100}, Case_t{1, 12}}) {
    FakeCon_t Con;
    for (int i = 1; i <= 301; ++i) {
      std::string strLine = "line " + std::to_string(1000 + i);
      strLine.resize(25, '.');
      Con.AddText(strLine.c_str(), false);
    }
    Con.SetWrap(c.nWrap);
    Con.AddText("n", false);  // one display line at any width
    const Lines_t vLines = Con.OutLines();
    ASSERT_EQ(vLines.size(), c.nKept + 1) << c.nWrap;
    EXPECT_EQ(vLines.back(), "n");
    EXPECT_LE(Con.DisplayLines().size(), 301u) << c.nWrap;
    for (size_t i = 0; i + 1 < vLines.size(); ++i) {
      EXPECT_EQ(vLines[i].size(), 25u) << c.nWrap;
      // The newest filler line is 1301, so with 100 kept the first must be 1202.
      EXPECT_EQ(vLines[i].substr(0, 9), "line " + std::to_string(1302 - c.nKept + i)) << c.nWrap;
    }
  }
}

TEST(ConFlow, TrimOfOneTextLineLongerThanTheLimitEmptiesTheOutput) {
  FakeCon_t Con(1);
  Con.AddText(std::string(400, 'x').c_str(), false);
  // The output is one text line of 400 display lines. The cut, 100 display lines in, finds no
  // later line start, so the whole text goes and "next" needs no break before it.
  Con.AddText("next", false);
  EXPECT_EQ(Con.m_strOut, "next");
}

TEST(ConFlow, AppendsAtTheEndOfALongOutput) {
  // Past 65,535 characters the text still goes at the end, each line whole and in order.
  FakeCon_t Con;
  const std::string strFill(250, 'x');
  for (int i = 1; i <= 300; ++i) Con.AddText((std::to_string(i) + strFill).c_str(), false);
  ASSERT_GT(Con.m_strOut.size(), 65535u);
  const Lines_t vLines = Con.OutLines();
  ASSERT_EQ(vLines.size(), 300u);
  for (int i = 1; i <= 300; ++i) EXPECT_EQ(vLines[static_cast<size_t>(i - 1)], std::to_string(i) + strFill) << i;
}

TEST(ConLineStart, FindsTheFirstTextLineStartingAtOrAfter) {
  const std::string str = "ab\r\ncd\r\n\r\ne";  // lines start at 0, 4, 8, 10
  struct Case_t {
    int nPos, nStart;
  };
  // A position inside a line or its break moves on to the next start: 1, 2 and 3 all give 4. Past
  // the last start the result is the length, 11, so a cut there takes everything. A negative
  // position counts as 0.
  for (const Case_t& c : {Case_t{-5, 0}, Case_t{0, 0}, Case_t{1, 4}, Case_t{2, 4}, Case_t{3, 4}, Case_t{4, 4},
                          Case_t{5, 8}, Case_t{8, 8}, Case_t{9, 10}, Case_t{10, 10}, Case_t{11, 11},
                          Case_t{99, 11}}) {
    EXPECT_EQ(zt::rap::conwin::LineStartFrom(str.data(), static_cast<int>(str.size()), c.nPos), c.nStart) << c.nPos;
  }
  const std::wstring wstr = L"x\r\ny";
  // Positions count characters, not bytes, so the wide "y" is at 3.
  EXPECT_EQ(zt::rap::conwin::LineStartFrom(wstr.data(), 4, 1), 3);
}

TEST(ConFlow, HistoryWalks) {
  struct Case_t {
    const char* pszKeys;  // U: Up, D: Down, E: enter "d"
    Lines_t vShown;       // input line after each key
  };
  // The history is a, b, c before each walk. Up stops at the oldest entry and Down at the newest;
  // Down as the very first key shows the newest as well.
  const Case_t vCases[] = {
      {"UUDD", {"c", "b", "c", "c"}},
      {"UUUUU", {"c", "b", "a", "a", "a"}},
      {"D", {"c"}},
      {"DDU", {"c", "c", "b"}},
      {"UUEU", {"c", "b", "", "d"}},  // Enter resets the cursor to the newest
  };
  for (const Case_t& c : vCases) {
    FakeCon_t Con;
    for (const char* psz : {"a", "b", "c"}) Enter(Con, psz);
    Lines_t vShown;
    for (const char* p = c.pszKeys; *p; ++p) {
      if (*p == 'U') Con.HistUp();
      if (*p == 'D') Con.HistDown();
      if (*p == 'E') {
        Con.m_strIn = "d";
        Con.EnterLine();
      }
      vShown.push_back(Con.m_strIn);
      // Enter clears the input instead of recalling a line, so the caret is checked for the
      // history keys only.
      if (*p != 'E') {
        EXPECT_EQ(Con.m_nInSelStart, static_cast<int>(Con.m_strIn.size())) << c.pszKeys;
      }
    }
    EXPECT_EQ(vShown, c.vShown) << c.pszKeys;
  }
}

TEST(ConFlow, HistoryKeysWithNoHistoryLeaveTheInputAlone) {
  FakeCon_t Con;
  Con.m_strIn = "draft";
  Con.HistUp();
  Con.HistDown();
  EXPECT_EQ(Con.m_strIn, "draft");
  EXPECT_EQ(Con.m_nHistIdx, -1);
}

TEST(ConFlow, HistoryKeepsTheLast51) {
  FakeCon_t Con;
  for (int i = 1; i <= 60; ++i) Enter(Con, "line " + std::to_string(i));
  ASSERT_EQ(Con.m_History.size(), 51u);
  EXPECT_EQ(Con.m_History.front(), "line 10");
  EXPECT_EQ(Con.m_History.back(), "line 60");
  for (int i = 0; i < 51; ++i) Con.HistUp();
  EXPECT_EQ(Con.m_strIn, "line 10");
  Con.HistUp();
  EXPECT_EQ(Con.m_strIn, "line 10");
  Con.HistDown();
  EXPECT_EQ(Con.m_strIn, "line 11");
}

TEST(ConFlow, NullReceiverIsReportedAndNotAdded) {
  CheckRecorder_t Rec;
  FakeCon_t Con;
  Con.AddTxtRcvr(nullptr);
  EXPECT_EQ(Rec.Texts(), (std::vector<std::string>{"pRcvr"}));
  EXPECT_TRUE(Con.m_Rcvrs.empty());
  Con.AddText("x", false);  // nothing to call
}

TEST(ConFlow, PaneChecksComeFirst) {
  CheckRecorder_t Rec;
  FakeCon_t Con;
  Rcvr_t R;
  Con.AddTxtRcvr(&R);
  Con.m_hOutWnd = nullptr;
  Con.AddText("x", false);
  EXPECT_EQ(Rec.Texts(), (std::vector<std::string>{"m_hOutWnd"}));
  Rec.Clear();
  Con.m_hInWnd = nullptr;
  Enter(Con, "y");
  Con.HistUp();
  // EnterLine reports the input pane and then the output pane; HistUp reports the input pane
  // alone, which gives the third entry.
  EXPECT_EQ(Rec.Texts(), (std::vector<std::string>{"m_hInWnd", "m_hOutWnd", "m_hInWnd"}));
}

TEST(ConLayout, InputLineTakesTheBottom20Pixels) {
  const zt::rap::conwin::Layout_t L = zt::rap::conwin::LayOut(742, 233);
  EXPECT_EQ(L.nOutW, 742);
  EXPECT_EQ(L.nOutH, 213);
  EXPECT_EQ(L.nInY, 213);
  EXPECT_EQ(L.nInW, 742);
  EXPECT_EQ(L.nInH, 20);
  // The largest 16-bit sizes must not turn negative on the way, as they would if read as signed
  // 16-bit values.
  const zt::rap::conwin::Layout_t Big = zt::rap::conwin::LayOut(0xFFFF, 0xFFFF);
  EXPECT_EQ(Big.nOutH, 0xFFFF - 20);
}

}  // namespace
