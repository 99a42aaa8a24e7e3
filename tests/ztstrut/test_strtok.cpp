// SPDX-License-Identifier: Zlib
// The tokenizer: separators, the quote character, and what happens at the end of the text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checkrec.h"
#include "ut/ztstrut.h"

using zt::test::CheckRecorder_t;
using zt::ut::StrTok_t;
using Texts_t = std::vector<std::string>;

namespace {

// Every token until null, and then checks that the tokenizer stays exhausted.
Texts_t Split(const char* pszText, const char* pszSprs, char cQuote = '"') {
  StrTok_t Tok(pszText, pszSprs, cQuote);
  Texts_t vToks;
  while (const char* pszTok = Tok.GetNextTok()) {
    vToks.emplace_back(pszTok);
    if (vToks.size() > 1000) break;  // a runaway tokenizer fails the comparison instead of hanging
  }
  EXPECT_EQ(Tok.GetNextTok(), nullptr);
  EXPECT_EQ(Tok.GetNextTok(), nullptr);
  return vToks;
}

}  // namespace

TEST(StrTok, SplitsBySeparatorsAndQuotes) {
  const struct {
    const char* pszText;
    const char* pszSprs;
    Texts_t vToks;
  } aCases[] = {
      {"one, two, \"t h r e e\"", " ,", {"one", "two", "t h r e e"}},
      {"", " ", {}},
      {"a,,b", ",", {"a", "b"}},
      {"  a", " ", {"a"}},
      {"a b", "", {"a b"}},                // no separators: the whole text
      {"\"\"", " ", {""}},                 // a quoted empty token
      {"\"abc", " ", {"abc"}},             // a quote that is never closed
      {"a \"", " ", {"a", ""}},            // a lone quote at the end
      {"ab\"c d\"", " ", {"ab\"c", "d\""}},  // a quote inside a token is ordinary
      {"\"ab\"cd", " ", {"ab", "cd"}},     // the scan goes on right after the closing quote
      {"\"a,b\",c", ",", {"a,b", "c"}},
      {"\"x\"\"y\"", " ", {"x", "y"}},
      {"a\tb c", " ", {"a\tb", "c"}},       // only the listed separators count
      {"a\xFF" "b\xFF", "\xFF", {"a", "b"}},  // separators above 0x7F
      {"\"a b\"", " \"", {"a", "b"}},      // a quote that is also a separator is skipped as one
      {"a", " ", {"a"}},
      // Trailing separators: the text gives no empty token at its end.
      {"a ", " ", {"a"}},
      {"a  ", " ", {"a"}},
      {"   ", " ", {}},
      {",", ",", {}},
      {"\"x\" ", " ", {"x"}},
      {"\"x\"  y", " ", {"x", "y"}},
  };
  for (const auto& Case : aCases) {
    EXPECT_EQ(Split(Case.pszText, Case.pszSprs), Case.vToks) << '[' << Case.pszText << ']';
  }
}

TEST(StrTok, QuoteCharacterIsTheCallersChoice) {
  EXPECT_EQ(Split("'a b' \"c d\"", " ", '\''), (Texts_t{"a b", "\"c", "d\""}));
}

TEST(StrTok, TokensLongerThanTheBufferGrowIt) {
  const std::string strLong(1000, 'x');
  const std::string strText = "a " + strLong + " \"" + strLong + " y\" b";
  EXPECT_EQ(Split(strText.c_str(), " "), (Texts_t{"a", strLong, strLong + " y", "b"}));
}

// Short tokens are copied in a way of their own: every length up to well past them, each token
// different at every position from the one before it in the buffer.
TEST(StrTok, TokensOfEveryLengthComeWhole) {
  Texts_t vExpect;
  std::string strText;
  for (int nPass = 0; nPass < 2; ++nPass) {
    for (int i = 1; i <= 40; ++i) {
      const int nLen = nPass == 0 ? i : 41 - i;  // growing, then shrinking
      std::string strTok;
      for (int j = 0; j < nLen; ++j) strTok += static_cast<char>('A' + (j * 7 + nLen + nPass) % 58);
      vExpect.push_back(strTok);
      strText += strTok + "/";
    }
  }
  EXPECT_EQ(Split(strText.c_str(), "/"), vExpect);
}

TEST(StrTok, TheBufferIsReusedByTheNextCall) {
  const char szText[] = "first second";
  StrTok_t Tok(szText, " ");
  const char* pszFirst = Tok.GetNextTok();
  ASSERT_NE(pszFirst, nullptr);
  EXPECT_STREQ(pszFirst, "first");
  const char* pszSecond = Tok.GetNextTok();
  EXPECT_EQ(pszSecond, pszFirst);
  EXPECT_STREQ(pszFirst, "second");
  EXPECT_STREQ(szText, "first second");  // the text is never written
}

TEST(StrTok, MissingTextOrSeparatorsReportAndGiveNoTokens) {
  CheckRecorder_t Rec;
  EXPECT_EQ(Split(nullptr, " "), Texts_t{});
  EXPECT_EQ(Split("a b", nullptr), Texts_t{});
  EXPECT_EQ(Split(nullptr, nullptr), Texts_t{});
  EXPECT_EQ(Rec.Texts(), Texts_t(3, "0 && \"pszText && pszSprs\" \"<return>\""));
}
