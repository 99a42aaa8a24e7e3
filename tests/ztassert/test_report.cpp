// SPDX-License-Identifier: Zlib
// The composed report, its wide copy, StripPath and the answer mapping of ShowAssert.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "sys/ztassert.h"

using namespace zt::sys;

namespace {

// Gives FormatAssert a buffer of the full kAssertBufLen and returns a copy, so callers can compare
// whole reports as strings.
std::string Format(const char* pszExp, const char* pszMsg, const char* pszFunc,
                   const char* pszFile, int nLine) {
  char szBuf[kAssertBufLen];
  FormatAssert(szBuf, pszExp, pszMsg, pszFunc, pszFile, nLine);
  return szBuf;
}

// 36 dashes and 8 blanks, 44 characters in all; the trailing blanks are part of the expected
// layout.
const std::string g_strRule = std::string(36, '-') + std::string(8, ' ');

std::string Expected(const std::string& strMsg, const std::string& strExp,
                     const std::string& strFunc, const std::string& strFile,
                     const std::string& strLine) {
  return "ZORT' ASSERT WARNING\n" + g_strRule + "\nmsg:\t" + strMsg + "\nexp:\t" + strExp +
         "\nfunc:\t" + strFunc + "\nfile:\t" + strFile + "\nline:\t" + strLine + "\n" +
         g_strRule + "\nWould you like to debug now?";
}

}  // namespace

TEST(StripPath, FileNameBehindTheLastSeparator) {
  struct Case_t {
    const char* pszPath;
    const char* pszName;
  };
  const Case_t aCases[] = {
      {"main.cpp", "main.cpp"},
      {"demos/ztAssert/main.cpp", "main.cpp"},
      {"C:\\zt\\demos\\main.cpp", "main.cpp"},
      {"C:\\zt/demos\\x/main.cpp", "main.cpp"},   // slash last
      {"a/b\\c.cpp", "c.cpp"},                     // backslash last
      {"/abs/dir/", ""},
      {"dir\\", ""},
      {"", ""},
  };
  for (const Case_t& Case : aCases) {
    // The name has to be the tail of the given string. For "a/b\\c.cpp" that is 9 characters less
    // the 5 of "c.cpp", so the pointer lies at offset 4.
    const char* pszName = StripPath(Case.pszPath);
    EXPECT_STREQ(pszName, Case.pszName) << Case.pszPath;
    // A pointer into the given string, never a copy.
    EXPECT_EQ(pszName, Case.pszPath + std::strlen(Case.pszPath) - std::strlen(Case.pszName));
  }
}

TEST(FormatAssert, LayoutAndNullReplacements) {
  EXPECT_EQ(Format("!Local_t::Test()", "Problem description...", "main",
                   "/src/demos/ztAssert/main.cpp", 42),
            Expected("Problem description...", "!Local_t::Test()", "main", "main.cpp", "42"));
  EXPECT_EQ(Format(nullptr, nullptr, nullptr, nullptr, -7),
            Expected("-", "???", "???", "???", "-7"));
  EXPECT_EQ(Format("x", nullptr, "f", "C:\\a\\b.cpp", 0), Expected("-", "x", "f", "b.cpp", "0"));
  EXPECT_EQ(g_strRule.size(), 44u);
}

TEST(FormatAssert, OverlongTextsAreCutAt1023WithATerminator) {
  // The 16 extra characters behind the permitted length are filled with 'Z', so a write past the
  // bound shows up.
  char szBuf[kAssertBufLen + 16];
  std::memset(szBuf, 'Z', sizeof szBuf);
  const std::string strLong(5000, 'm');
  FormatAssert(szBuf, "exp", strLong.c_str(), "f", "file.cpp", 1);
  EXPECT_EQ(std::strlen(szBuf), 1023u);
  EXPECT_EQ(szBuf[1023], '\0');
  EXPECT_EQ(szBuf[kAssertBufLen], 'Z');  // the buffer's bounds are kept
  const std::string strHead = "ZORT' ASSERT WARNING\n" + g_strRule + "\nmsg:\t";
  // The head takes 21 + 44 + 6 = 71 characters, which leaves 952 for the message. The rows behind
  // it, including the question, are lost.
  EXPECT_EQ(std::string(szBuf), strHead + std::string(1023 - strHead.size(), 'm'));
}

TEST(WidenAssert, CopiesUnitByUnitWithTheTerminator) {
  wchar_t wszBuf[kAssertBufLen];
  // The filler makes it visible where the copy stopped.
  for (wchar_t& w : wszBuf) w = L'#';
  // \xE9 is negative where char is signed. It must arrive as 0xE9 and not sign-extended, hence the
  // comparison through unsigned char below.
  const char szText[] = "ab\t\n\xE9z";
  WidenAssert(wszBuf, szText);
  // sizeof counts the terminator, so 7 units are compared and index 7 must still hold the filler.
  for (size_t i = 0; i < sizeof szText; ++i)
    EXPECT_EQ(static_cast<unsigned>(wszBuf[i]), static_cast<unsigned char>(szText[i])) << i;
  EXPECT_EQ(wszBuf[sizeof szText], L'#');  // nothing behind the terminator
}

namespace {

int g_nAnswer = 0;
int g_nPrompts = 0;
std::wstring g_wstrText, g_wstrCaption;

// Keeps copies of both texts, because the tests compare them after ShowAssert has returned.
int FakePrompt(const wchar_t* pwszText, const wchar_t* pwszCaption) {
  ++g_nPrompts;
  g_wstrText = pwszText;
  g_wstrCaption = pwszCaption;
  return g_nAnswer;
}

}  // namespace

class ShowAssertTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without the fake a real dialog would be asked for; the old prompt goes back in TearDown.
    m_pOld = SetAssertPrompt(&FakePrompt);
    g_nPrompts = 0;
  }
  void TearDown() override { SetAssertPrompt(m_pOld); }
  AssertPrompt_t m_pOld = nullptr;
};

TEST_F(ShowAssertTest, OnlyYesIsYes) {
  struct Case_t {
    int nAnswer;
    bool bYes;
  };
  // 6 Yes, 7 No, 0 a dialog that failed on Windows, -1 under Wine without a display.
  const Case_t aCases[] = {{6, true}, {7, false}, {0, false}, {-1, false}, {2, false}};
  for (const Case_t& Case : aCases) {
    // Set before the call, since the fake reads it while ShowAssert runs.
    g_nAnswer = Case.nAnswer;
    EXPECT_EQ(ShowAssert("e", "m", "f", "d/f.cpp", 3), Case.bYes) << Case.nAnswer;
  }
  // One prompt for each of the five cases: an answer other than Yes does not make ShowAssert ask
  // again.
  EXPECT_EQ(g_nPrompts, 5);
}

TEST_F(ShowAssertTest, ShowsTheWideReportUnderItsCaption) {
  g_nAnswer = 7;
  // The null message and the path are there to show that the dialog gets the composed report, with
  // "-" and the bare "main.cpp".
  ShowAssert("!Local_t::Test()", nullptr, "main", "x\\main.cpp", 28);
  const std::string strExpected = Expected("-", "!Local_t::Test()", "main", "main.cpp", "28");
  EXPECT_EQ(g_wstrText, std::wstring(strExpected.begin(), strExpected.end()));
  EXPECT_EQ(g_wstrCaption, L"ASSERT WARNING");
}
