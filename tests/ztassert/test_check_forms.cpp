// The module check forms, compiled with the report handler switch: exact texts, order, and that
// the check-and-return forms leave at once with their value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checkrec.h"
#include "sys/ztassert.h"

using zt::test::CheckRecorder_t;
using Texts_t = std::vector<std::string>;

namespace {

// Helpers raise this behind their check, so a zero after a call shows that the form left before
// the body ran.
int g_nBody = 0;
int g_nEvals = 0;

// Counts its calls so that a test can tell whether a macro evaluated its condition once, twice or
// not at all.
bool Eval(bool bValue) {
  ++g_nEvals;
  return bValue;
}

void Ret(const char* pszStr) {
  ZT_CHECK_RET(pszStr);
  ++g_nBody;
}

int RetV(const char* pszTok) {
  ZT_CHECK_RETV(pszTok, -1);
  ++g_nBody;
  return 1;
}

bool RetFalse(const char* pszFile, const wchar_t* pwszWStr) {
  // The wide string is tested first, so RetFalse("f", nullptr) already fails on the left operand;
  // the report still carries the whole condition.
  ZT_CHECK_RETV(pwszWStr && pszFile, false);
  ++g_nBody;
  return true;
}

struct Holder_t {
  int* m_pImpl = nullptr;
  bool IsValid() const { return m_pImpl != nullptr; }
  // With m_pImpl null both checks fail. The first one reports and lets execution go on, the second
  // reports and returns 0, which is why one call yields two texts.
  int Count() const {
    ZT_CHECK_IMPL();
    ZT_CHECK_RETV(IsValid(), 0);
    ++g_nBody;
    return 5;
  }
};

}  // namespace

TEST(CheckForms, CheckAndReturnReportsThenLeavesAtOnce) {
  CheckRecorder_t Rec;
  g_nBody = 0;
  Ret(nullptr);
  EXPECT_EQ(RetV(nullptr), -1);
  EXPECT_FALSE(RetFalse("f", nullptr));
  EXPECT_EQ(g_nBody, 0);
  // The return forms put the condition and the value into the text as adjacent string literals
  // behind "0 &&"; the void form has "<return>" and no value.
  EXPECT_EQ(Rec.Texts(), (Texts_t{"0 && \"pszStr\" \"<return>\"",
                                  "0 && \"pszTok\" \"<returns:>\" \"-1\"",
                                  "0 && \"pwszWStr && pszFile\" \"<returns:>\" \"false\""}));
  // Without this the three reports from above would still be in the recorder and the check for no
  // reports below would fail.
  Rec.Clear();
  Ret("x");
  EXPECT_EQ(RetV("x"), 1);
  EXPECT_TRUE(RetFalse("f", L"w"));
  EXPECT_EQ(g_nBody, 3);
  EXPECT_TRUE(Rec.Texts().empty());
}

TEST(CheckForms, GuardThenCheckReportInOrderAndTheBodyDoesNotRun) {
  CheckRecorder_t Rec;
  g_nBody = 0;
  Holder_t Holder;
  EXPECT_EQ(Holder.Count(), 0);
  EXPECT_EQ(g_nBody, 0);
  EXPECT_EQ(Rec.Texts(), (Texts_t{"m_pImpl && \"Invalid implementation pointer!\"",
                                  "0 && \"IsValid()\" \"<returns:>\" \"0\""}));
  EXPECT_EQ(Rec.Reports()[1].strFunc, "Count");
}

TEST(CheckForms, PlainMessageFailureAndVerificationTexts) {
  CheckRecorder_t Rec;
  const char* pszStr = nullptr;
  // Names the line directly below, so nothing may be put between this line and the first ZT_CHECK.
  const int nLine = __LINE__ + 1;
  ZT_CHECK(pszStr);
  ZT_CHECK_MSG(pszStr, "Couldn't load the DLL!");
  ZT_CHECK_FAIL("Wrong BMF identifier!");
  g_nEvals = 0;
  // The text begins with bExp and not with the condition, and the condition follows as a string.
  // Together with the next line this makes two evaluations, one per macro.
  ZT_CHECK_EXP(Eval(false) == true);
  ZT_CHECK_EXP(Eval(true));  // holds: no report, still evaluated
  EXPECT_EQ(g_nEvals, 2);
  EXPECT_EQ(Rec.Texts(), (Texts_t{"pszStr", "pszStr && \"Couldn't load the DLL!\"",
                                  "0 && \"Wrong BMF identifier!\"",
                                  "bExp && \"Eval(false) == true\""}));
  // Stops the test here when the count is wrong, because the lines below index into the reports.
  ASSERT_EQ(Rec.Reports().size(), 4u);
  EXPECT_EQ(Rec.Reports()[0].nLine, nLine);
  EXPECT_NE(Rec.Reports()[0].strFile.find("test_check_forms.cpp"), std::string::npos);
}

// A user macro in the condition; reported by its name, not by what it stands for.
#define ZT_TEST_LIMIT 4
#define ZT_TEST_MESSAGE "Limit reached!"

TEST(CheckForms, TextsAreTheConditionAsWritten) {
  CheckRecorder_t Rec;
  const char* p = nullptr;
  ZT_CHECK(p != NULL);
  ZT_CHECK_MSG(p != NULL, "No block!");
  ZT_CHECK(ZT_TEST_LIMIT < 3);
  // The uneven spacing is deliberate: turning an argument into a string reduces each run of blanks
  // to one, so the text reads "ZT_TEST_LIMIT < 3".
  ZT_CHECK_MSG(ZT_TEST_LIMIT   <  3, ZT_TEST_MESSAGE);
  ZT_CHECK_FAIL(ZT_TEST_MESSAGE);
  ZT_CHECK_EXP(p != NULL);
  // The return forms leave the function they stand in. The lambda takes that return, so the test
  // itself goes on to the next line.
  [&] { ZT_CHECK_RET(p != NULL); }();
  [&] { ZT_CHECK_RETV(ZT_TEST_LIMIT < 3, ZT_TEST_LIMIT); }();
  EXPECT_EQ(Rec.Texts(), (Texts_t{"p != NULL", "p != NULL && \"No block!\"", "ZT_TEST_LIMIT < 3",
                                  "ZT_TEST_LIMIT < 3 && ZT_TEST_MESSAGE", "0 && ZT_TEST_MESSAGE",
                                  "bExp && \"p != NULL\"", "0 && \"p != NULL\" \"<return>\"",
                                  "0 && \"ZT_TEST_LIMIT < 3\" \"<returns:>\" \"ZT_TEST_LIMIT\""}));
}

TEST(CheckForms, ConditionRunsOnceWithShortCircuit) {
  CheckRecorder_t Rec;
  g_nEvals = 0;
  auto Run = [](bool bFirst) {
    // Run(false) stops at the first operand and adds one evaluation. Run(true) needs both operands
    // and adds two, which gives 1 and then 3; each run fails and reports once.
    ZT_CHECK_RETV(Eval(bFirst) && Eval(false), 7);
    return 0;
  };
  EXPECT_EQ(Run(false), 7);
  EXPECT_EQ(g_nEvals, 1);  // the second operand is not tested
  EXPECT_EQ(Run(true), 7);
  EXPECT_EQ(g_nEvals, 3);
  EXPECT_EQ(Rec.Texts().size(), 2u);
}
