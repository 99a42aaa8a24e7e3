// SPDX-License-Identifier: Zlib
// The command-line parser: tokens, keys with values, switches, and both ways to build it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "checkrec.h"
#include "ut/ztstrut.h"

using zt::test::CheckRecorder_t;
using zt::ut::CmdLn_t;
using Texts_t = std::vector<std::string>;
using KeyVals_t = std::vector<std::pair<const char*, std::optional<std::string>>>;

namespace {

// Builds CmdLn_t from one string or from an argument vector and compares what comes out. Most
// results pass through two helpers: Toks copies the token list in index order, and Val copies a
// looked-up value into an optional, so that a missing value and an empty one compare as different.
// Tests of pointer identity and of failing input call the parser directly. Where a check is
// expected to fail, a CheckRecorder_t is declared before the faulty call, and its texts are
// compared in the order of the calls.
Texts_t Toks(const CmdLn_t& CmdLn) {
  Texts_t vToks;
  for (int i = 0; i < CmdLn.GetNumToks(); ++i) vToks.emplace_back(CmdLn.GetTok(i));
  return vToks;
}

// The null test must come first, since a std::string cannot be built from a null pointer. Copying
// the text also makes EXPECT_EQ compare characters, where two const char* would be compared by
// address.
std::optional<std::string> Val(const CmdLn_t& CmdLn, const char* pszKey) {
  const char* pszVal = CmdLn.GetKeyVal(pszKey);
  return pszVal ? std::optional<std::string>(pszVal) : std::nullopt;
}

}  // namespace

TEST(CmdLn, KeysValuesAndSwitchesOfACommandLineString) {
  const struct {
    const char* pszCmdLn;
    Texts_t vToks;
    // Keys are looked up without their leading dash; std::nullopt means that GetKeyVal must return
    // null.
    KeyVals_t vKeyVals;
  } aCases[] = {
      {"foo -key1 value1 -switch -key2 \"complex value2\"",
       {"foo", "-key1", "value1", "-switch", "-key2", "complex value2"},
       {{"key1", "value1"}, {"key2", "complex value2"}, {"key3", std::nullopt},
        {"-key1", std::nullopt}, {"switch", std::nullopt}}},
      {"-k a -k b", {"-k", "a", "-k", "b"}, {{"k", "a"}}},  // the first value stays
      {"-k - x", {"-k", "-", "x"}, {{"k", "-"}}},          // "-" alone is a value
      {"- x", {"-", "x"}, {{"", std::nullopt}}},
      {"-k \"-v\" w", {"-k", "-v", "w"}, {{"k", std::nullopt}, {"v", "w"}}},  // quoted, still a key
      {"-k \"\"", {"-k", ""}, {{"k", ""}}},                 // a quoted empty value
      {"--x v", {"--x", "v"}, {{"-x", "v"}, {"x", std::nullopt}}},
      {"x -k", {"x", "-k"}, {{"k", std::nullopt}}},         // a key standing last is a switch
      {"-a -b v", {"-a", "-b", "v"}, {{"a", std::nullopt}, {"b", "v"}}},
      {"-Key v", {"-Key", "v"}, {{"Key", "v"}, {"key", std::nullopt}}},
      {"a\tb -t\tx y", {"a\tb", "-t\tx", "y"}, {{"t\tx", "y"}}},  // tabs are no separators
      {"", {}, {{"k", std::nullopt}}},
      {"   ", {}, {}},
      // Trailing spaces add no token, also after a closing quote.
      {"a -k v  ", {"a", "-k", "v"}, {{"k", "v"}}},
      {"-k \"v\" ", {"-k", "v"}, {{"k", "v"}}},
  };
  for (const auto& Case : aCases) {
    CmdLn_t CmdLn(Case.pszCmdLn);
    EXPECT_EQ(Toks(CmdLn), Case.vToks) << '[' << Case.pszCmdLn << ']';
    for (const auto& [pszKey, Expected] : Case.vKeyVals) {
      EXPECT_EQ(Val(CmdLn, pszKey), Expected) << '[' << Case.pszCmdLn << "] key " << pszKey;
    }
  }
}

TEST(CmdLn, FindTokComparesWholeTokensAndFindsTheFirst) {
  // The tokens count from 0, with the quoted text as a single one: "-key2" is 4, "complex value2"
  // is 5, and "-switch" stands at 3 and again at 6, so a result of 3 shows that the first match
  // wins.
  CmdLn_t CmdLn("foo -key1 value1 -switch -key2 \"complex value2\" -switch");
  EXPECT_EQ(CmdLn.FindTok("-switch"), 3);
  EXPECT_EQ(CmdLn.FindTok("foo"), 0);
  EXPECT_EQ(CmdLn.FindTok("complex value2"), 5);
  // The dash belongs to the token here, unlike in GetKeyVal, whose key leaves it out.
  EXPECT_EQ(CmdLn.FindTok("switch"), -1);
  EXPECT_EQ(CmdLn.FindTok("-swit"), -1);
  EXPECT_EQ(CmdLn.FindTok(""), -1);
}

TEST(CmdLn, TextsPointIntoTheTokenListForTheParsersLife) {
  CmdLn_t CmdLn("-k v");
  const char* pszVal = CmdLn.GetKeyVal("k");
  // Both sides are const char*, so this compares addresses: the value is token 1 itself, not a
  // copy of it.
  EXPECT_EQ(pszVal, CmdLn.GetTok(1));
  EXPECT_EQ(CmdLn.GetTok(1), CmdLn.GetTok(1));
}

TEST(CmdLn, ArgumentVectorEntriesAreTakenWhole) {
  // Entries are not split or unquoted again: "v w" stays one token and "\"q\"" keeps its quote
  // characters, whereas a command-line string would lose them.
  const char* const apszArgv[] = {"prog", "-k", "v w", "\"q\"", "-s", "  "};
  CmdLn_t CmdLn(6, apszArgv);
  EXPECT_EQ(Toks(CmdLn), (Texts_t{"prog", "-k", "v w", "\"q\"", "-s", "  "}));
  EXPECT_EQ(Val(CmdLn, "k"), "v w");
  EXPECT_EQ(Val(CmdLn, "s"), "  ");
  EXPECT_EQ(CmdLn.FindTok("\"q\""), 3);

  // What main receives.
  char szProg[] = "prog";
  char szVal[] = "value";
  // The closing null lies outside the count of 2, so it is no entry and no check fails on it.
  char* apszMain[] = {szProg, szVal, nullptr};
  CmdLn_t FromMain(2, apszMain);
  EXPECT_EQ(Toks(FromMain), (Texts_t{"prog", "value"}));
}

TEST(CmdLn, ProgramNameIsNeverAValue) {
  const char* const apszArgv[] = {"prog", "-k"};
  CmdLn_t CmdLn(2, apszArgv);
  // The key stands last, at index 1. A lookup that wrapped round to index 0 would give "prog"
  // here.
  EXPECT_EQ(Val(CmdLn, "k"), std::nullopt);
  EXPECT_EQ(CmdLn.FindTok("-k"), 1);
}

TEST(CmdLn, FailedChecksReportAndGiveTheirResults) {
  CheckRecorder_t Rec;
  CmdLn_t NoText(nullptr);
  EXPECT_EQ(NoText.GetNumToks(), 0);
  const char* const apszArgv[] = {"prog"};
  CmdLn_t NoArgs(0, apszArgv);
  CmdLn_t NoVector(1, nullptr);
  EXPECT_EQ(NoArgs.GetNumToks(), 0);
  EXPECT_EQ(NoVector.GetNumToks(), 0);
  EXPECT_EQ(Rec.Texts(), (Texts_t{"0 && \"pszCmdLn\" \"<return>\"",
                                  "0 && \"argc > 0 && argv\" \"<return>\"",
                                  "0 && \"argc > 0 && argv\" \"<return>\""}));
  // Emptied so that the next comparison sees only the lookups below, not the three constructor
  // reports.
  Rec.Clear();

  CmdLn_t CmdLn("a -k v");
  EXPECT_EQ(CmdLn.GetKeyVal(nullptr), nullptr);
  EXPECT_EQ(CmdLn.FindTok(nullptr), -1);
  // Three tokens make 0 to 2 the valid indices; -1 and 3 are the nearest ones outside. On the
  // empty list below even 0 is out of range.
  EXPECT_EQ(CmdLn.GetTok(-1), nullptr);
  EXPECT_EQ(CmdLn.GetTok(3), nullptr);
  EXPECT_EQ(NoText.GetTok(0), nullptr);
  const std::string strIdx = "0 && \"nIdx >= 0 && nIdx < GetNumToks()\" \"<returns:>\" \"0\"";
  EXPECT_EQ(Rec.Texts(), (Texts_t{"0 && \"pszKey\" \"<returns:>\" \"0\"",
                                  "0 && \"pszTok\" \"<returns:>\" \"-1\"", strIdx, strIdx, strIdx}));
  Rec.Clear();
  EXPECT_STREQ(CmdLn.GetTok(2), "v");  // the parser stays usable
  EXPECT_TRUE(Rec.Texts().empty());
}

TEST(CmdLn, ANullArgumentEntryIsAssertedAndEndsTheVector) {
  CheckRecorder_t Rec;
  // The count says 4, but the null at index 2 ends the list. "v" is therefore dropped, "-k"
  // becomes the last token, and the lookup of "k" finds no value.
  const char* const apszArgv[] = {"prog", "-k", nullptr, "v"};
  CmdLn_t CmdLn(4, apszArgv);
  EXPECT_EQ(Rec.Texts(), (Texts_t{"argv[i]"}));
  EXPECT_EQ(Toks(CmdLn), (Texts_t{"prog", "-k"}));
  EXPECT_EQ(CmdLn.GetKeyVal("k"), nullptr);
}
