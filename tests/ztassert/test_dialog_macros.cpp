// The six dialog macros: one evaluation, report contents, the trap in the enclosing function.
// The trap is counted instead of executed.
static int g_nTraps = 0;
// Stands ahead of the include of ztassert.h, so a Yes answer raises the counter and the test
// process does not stop.
#define ZT_DEBUG_BREAK() (++g_nTraps)

#include <gtest/gtest.h>

#include <string>

#include "sys/ztassert.h"

using namespace zt::sys;

namespace {

int g_nAnswer = 7;
int g_nPrompts = 0;
std::wstring g_wstrText;
int g_nEvals = 0;

// Stands in for the dialog: it keeps a copy of the text for reading after the macro is done, and
// gives the answer the test has chosen.
int FakePrompt(const wchar_t* pwszText, const wchar_t*) {
  ++g_nPrompts;
  g_wstrText = pwszText;
  return g_nAnswer;
}

bool Eval(bool bValue) {
  ++g_nEvals;
  return bValue;
}

// Cuts each wide character down to a char, which loses nothing for the ASCII reports compared
// here.
std::string Narrow(const std::wstring& wstr) { return std::string(wstr.begin(), wstr.end()); }

class DialogMacros : public ::testing::Test {
 protected:
  void SetUp() override {
    // The previous prompt is kept and put back in TearDown, so the fake does not leak into tests
    // that run later.
    m_pOld = SetAssertPrompt(&FakePrompt);
    g_nTraps = g_nPrompts = g_nEvals = 0;
    g_nAnswer = 7;
  }
  void TearDown() override { SetAssertPrompt(m_pOld); }
  AssertPrompt_t m_pOld = nullptr;
};

// Runs one macro with a true and a false expression and counts what happened.
struct Outcome_t {
  int nEvals, nPrompts, nTraps;
};

// The lambda captures nothing, since the counters have namespace scope, and so it converts to the
// plain function pointer in Case_t. It returns running totals, so the caller has to zero the
// counters first.
#define ZT_RUN_BOTH(stmt_true, stmt_false) \
  [] {                                     \
    stmt_true;                             \
    stmt_false;                            \
    return Outcome_t{g_nEvals, g_nPrompts, g_nTraps}; \
  }

}  // namespace

TEST_F(DialogMacros, EachExpressionRunsOnceAndOnlyFalseOnesReport) {
  struct Case_t {
    const char* pszName;
    Outcome_t (*pRun)();
    int nPrompts;
  };
  // The last number is the prompts expected from one true and one false run: 1 for the dialog
  // forms, 0 for the beep forms.
  const Case_t aCases[] = {
      {"ZT_ASSERT", ZT_RUN_BOTH(ZT_ASSERT(Eval(true)), ZT_ASSERT(Eval(false))), 1},
      {"ZT_ASSERT_MSG", ZT_RUN_BOTH(ZT_ASSERT_MSG(Eval(true), "m"), ZT_ASSERT_MSG(Eval(false), "m")), 1},
      {"ZT_ASSERT_BEEP", ZT_RUN_BOTH(ZT_ASSERT_BEEP(Eval(true)), ZT_ASSERT_BEEP(Eval(false))), 0},
      {"ZT_VERIFY", ZT_RUN_BOTH(ZT_VERIFY(Eval(true)), ZT_VERIFY(Eval(false))), 1},
      {"ZT_VERIFY_MSG", ZT_RUN_BOTH(ZT_VERIFY_MSG(Eval(true), "m"), ZT_VERIFY_MSG(Eval(false), "m")), 1},
      {"ZT_VERIFY_BEEP", ZT_RUN_BOTH(ZT_VERIFY_BEEP(Eval(true)), ZT_VERIFY_BEEP(Eval(false))), 0},
  };
  for (const Case_t& Case : aCases) {
    g_nTraps = g_nPrompts = g_nEvals = 0;
    const Outcome_t Out = Case.pRun();
    // One evaluation for the true expression and one for the false; a macro that repeated its
    // expression would give more.
    EXPECT_EQ(Out.nEvals, 2) << Case.pszName;
    EXPECT_EQ(Out.nPrompts, Case.nPrompts) << Case.pszName;
    EXPECT_EQ(Out.nTraps, 0) << Case.pszName << " (answered No)";
  }
}

TEST_F(DialogMacros, YesTrapsInTheEnclosingFunctionAndGoesOn) {
  g_nAnswer = kAssertYes;
  bool bAfter = false;
  ZT_ASSERT(Eval(false));
  EXPECT_EQ(g_nTraps, 1);
  // A second failure after the first trap shows that execution went on, and takes the count from 1
  // to 2.
  ZT_VERIFY_MSG(Eval(false), "again");
  bAfter = true;
  EXPECT_EQ(g_nTraps, 2);
  EXPECT_TRUE(bAfter);
  // A dialog that could not be shown counts as No.
  for (int nAnswer : {0, -1}) {
    // Both answers leave the trap count at the 2 reached above.
    g_nAnswer = nAnswer;
    ZT_ASSERT(Eval(false));
  }
  EXPECT_EQ(g_nTraps, 2);
}

// A named function of its own gives the report a known function name. It has to stay three lines
// above the line that computes nLine.
static void CheckInNamedFunction() { ZT_ASSERT_MSG(!Eval(true), "Problem description..."); }

TEST_F(DialogMacros, ReportNamesExpressionMessageFunctionFileAndLine) {
  const int nLine = __LINE__ - 3;
  CheckInNamedFunction();
  const std::string strText = Narrow(g_wstrText);
  // The line breaks on both sides pin the complete row, so extra text before or behind the value
  // would fail too.
  EXPECT_NE(strText.find("\nmsg:\tProblem description...\n"), std::string::npos) << strText;
  EXPECT_NE(strText.find("\nexp:\t!Eval(true)\n"), std::string::npos) << strText;
  EXPECT_NE(strText.find("\nfunc:\tCheckInNamedFunction\n"), std::string::npos) << strText;
  EXPECT_NE(strText.find("\nfile:\ttest_dialog_macros.cpp\n"), std::string::npos) << strText;
  EXPECT_NE(strText.find("\nline:\t" + std::to_string(nLine) + "\n"), std::string::npos) << strText;

  // The form without a message shows "-" in its place. Each prompt overwrites g_wstrText, so this
  // reads the newest report.
  ZT_ASSERT(1 + 1 == 3);
  EXPECT_NE(Narrow(g_wstrText).find("\nmsg:\t-\nexp:\t1 + 1 == 3\n"), std::string::npos);

  // The text as written, not what the compiler made of its macros.
  const char* p = nullptr;
  // NULL is itself a macro, so the row shows whether the expression was turned into text before
  // expansion.
  ZT_VERIFY_MSG(p != NULL, "m");
  EXPECT_NE(Narrow(g_wstrText).find("\nexp:\tp != NULL\n"), std::string::npos) << Narrow(g_wstrText);
}
