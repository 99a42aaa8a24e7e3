// SPDX-License-Identifier: Zlib
// The query language: element paths with branch indexes, attribute and count leaves, quoted and
// empty segments, and the reports of malformed queries.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "checkrec.h"
#include "ut/ztxmldoc.h"

using zt::test::CheckRecorder_t;
using zt::ut::XmlDoc_t;
using Texts_t = std::vector<std::string>;

namespace {

const char kDoc[] = R"(<?xml version="1.0"?>
<folder name="root" count="3 files">
  <file name="a.txt" size="10"/>
  <file name="b.txt" size="20">42 is the text<tag/><tag>t</tag><tag/></file>
  <file name="c.txt" size="abc"><sub/>text after an element</file>
  <File name="upper"/>
  <big n="99999999999" m="-99999999999" sp="  12x"/>
</folder>
<folder name="second"/>
)";

const char kPElem[] = "0 && \"pElem\" \"<returns:>\" \"0\"";
const char kNoBch[] = "0 && \"!pszBch\" \"<returns:>\" \"0\"";
const char kLeafSize[] = "0 && \"strLeafReq.size() > 1\" \"<returns:>\" \"false\"";
const char kNoCountStr[] = "0 && \"Not implemented / required!\"";

const char kUnset[] = "<unset>";
constexpr int kUnsetInt = -12345;

struct StrCase_t {
  const char* pszQuery;
  const char* pszVal;  // null: the query gives false
  Texts_t vReports;
};

struct IntCase_t {
  const char* pszQuery;
  bool bFound;
  int nVal;
  Texts_t vReports;
};

class XmlQuery : public ::testing::Test {
 protected:
  XmlDoc_t m_Doc{kDoc, true};
};

}  // namespace

TEST_F(XmlQuery, GetStr) {
  ASSERT_TRUE(m_Doc.IsValid());
  const StrCase_t aCases[] = {
      {"folder/@name", "root", {}},
      {"folder/file/@name", "a.txt", {}},
      {"folder/file^0/@name", "a.txt", {}},
      {"folder/file^1", "42 is the text", {}},
      {"folder/file^1/@size", "20", {}},
      {"folder/file^2/@name", "c.txt", {}},
      {"folder/file^2", nullptr, {}},           // its first child is an element, not text
      {"folder/file", nullptr, {}},             // no text at all
      {"folder/file^1/tag^1", "t", {}},
      {"folder/file^5", nullptr, {}},           // fewer than six files: false, no report
      {"folder/file^3/@name", nullptr, {}},
      {"folder/file^-2/@name", "a.txt", {}},    // a negative index picks the first
      {"folder/file^/@name", "a.txt", {}},      // no digits read as 0
      {"folder/file^1x/@name", "b.txt", {}},    // leading digits only
      {"folder/file^ 1/@name", "b.txt", {}},    // leading blanks skipped
      {"folder/file^1^2/@name", "b.txt", {}},   // the first "^" splits
      {"folder/file^99999999", nullptr, {}},
      {"folder/file^99999999999999999999", nullptr, {}},
      {"folder/@name/more", "root", {}},        // segments after a leaf are ignored
      {"folder/@name/@count", "root", {}},
      {"//folder//@name", "root", {}},          // empty segments vanish
      {"/folder/file^1/", "42 is the text", {}},  // and so does a trailing "/"
      {"folder/file^1//", "42 is the text", {}},
      {"\"folder\"/\"@name\"", "root", {}},     // quoted segments
      {"folder/\"file\"/@name", "a.txt", {}},
      {"folder/\"file^1\"", "42 is the text", {}},  // quotes do not protect a "^"
      {"folder/\"fi/le\"", nullptr, {}},
      {"folder/@count", "3 files", {}},
      {"folder/File/@name", "upper", {}},       // names are case-sensitive
      {"Folder/@name", nullptr, {}},
      {"folder /@name", nullptr, {}},           // spaces belong to the name
      {"folder/@ name", nullptr, {}},
      {"folder/missing/@name", nullptr, {}},
      {"folder/file/@missing", nullptr, {}},
      {"missing", nullptr, {}},
      {"", nullptr, {}},
      {"/", nullptr, {}},
      // Malformed queries, refused with their reports.
      {"folder^1/@name", nullptr, {kPElem}},    // the top level takes no branch index
      {"@name", nullptr, {kPElem}},             // a leaf needs an element
      {"#file", nullptr, {kPElem}},
      {"folder/@name^1", nullptr, {kNoBch}},
      {"folder/#file^1", nullptr, {kNoBch}},
      {"folder/#file", nullptr, {kNoCountStr}},  // counts come only as integers
      {"folder/#", nullptr, {kNoCountStr}},
      {"folder/@", nullptr, {kLeafSize}},
  };
  for (const StrCase_t& Case : aCases) {
    CheckRecorder_t Rec;
    const char* pszVal = kUnset;
    const bool bFound = m_Doc.GetStr(Case.pszQuery, pszVal);
    EXPECT_EQ(bFound, Case.pszVal != nullptr) << Case.pszQuery;
    if (Case.pszVal) {
      EXPECT_STREQ(pszVal, Case.pszVal) << Case.pszQuery;
    } else {
      EXPECT_EQ(pszVal, kUnset) << Case.pszQuery;  // written only on success
    }
    EXPECT_EQ(Rec.Texts(), Case.vReports) << Case.pszQuery;
  }
}

TEST_F(XmlQuery, GetInt) {
  ASSERT_TRUE(m_Doc.IsValid());
  const IntCase_t aCases[] = {
      {"folder/#file", true, 3, {}},
      {"folder/#File", true, 1, {}},
      {"folder/#missing", true, 0, {}},         // 0 is a count too
      {"folder/file^1", true, 42, {}},          // the text read like atoi
      {"folder/file^1/@size", true, 20, {}},
      {"folder/file^1/#tag", true, 3, {}},
      {"folder/file^1/tag^1", true, 0, {}},     // "t" is no number
      {"folder/file^2/@size", true, 0, {}},     // "abc": 0, still true
      {"folder/@count", true, 3, {}},
      {"folder/big/@n", true, INT_MAX, {}},     // beyond the int range: saturated
      {"folder/big/@m", true, INT_MIN, {}},
      {"folder/big/@sp", true, 12, {}},
      {"folder/file^2", false, 0, {}},
      {"folder/file/@missing", false, 0, {}},
      {"folder/file^5/#tag", false, 0, {}},
      {"folder^1/#file", false, 0, {kPElem}},
      {"#file", false, 0, {kPElem}},
      {"folder/#file^0", false, 0, {kNoBch}},
      {"folder/#", false, 0, {kLeafSize}},
      {"folder/@", false, 0, {kLeafSize}},
      {"", false, 0, {}},
  };
  for (const IntCase_t& Case : aCases) {
    CheckRecorder_t Rec;
    int nVal = kUnsetInt;
    const bool bFound = m_Doc.GetInt(Case.pszQuery, nVal);
    EXPECT_EQ(bFound, Case.bFound) << Case.pszQuery;
    EXPECT_EQ(nVal, Case.bFound ? Case.nVal : kUnsetInt) << Case.pszQuery;
    EXPECT_EQ(Rec.Texts(), Case.vReports) << Case.pszQuery;
  }
}

TEST_F(XmlQuery, MissingQueryIsReported) {
  CheckRecorder_t Rec;
  const char* pszVal = kUnset;
  int nVal = kUnsetInt;
  EXPECT_FALSE(m_Doc.GetStr(nullptr, pszVal));
  EXPECT_FALSE(m_Doc.GetInt(nullptr, nVal));
  EXPECT_EQ(pszVal, kUnset);
  EXPECT_EQ(nVal, kUnsetInt);
  EXPECT_EQ(Rec.Texts(), Texts_t(2, "0 && \"pszQuery\" \"<returns:>\" \"false\""));
}

TEST_F(XmlQuery, TextsPointIntoTheDocument) {
  const char* pszFirst = nullptr;
  const char* pszAgain = nullptr;
  ASSERT_TRUE(m_Doc.GetStr("folder/file^1", pszFirst));
  ASSERT_TRUE(m_Doc.GetStr("//folder/file^1", pszAgain));
  EXPECT_EQ(pszFirst, pszAgain);  // no copies: the same text of the same element
}

TEST(XmlQueryTopLevel, OnlyTheFirstTopLevelElementOfANameIsReached) {
  CheckRecorder_t Rec;
  XmlDoc_t Doc("<a n=\"1\"/><a n=\"2\"/><b n=\"3\"/>", true);
  ASSERT_TRUE(Doc.IsValid());
  int nVal = 0;
  EXPECT_TRUE(Doc.GetInt("a/@n", nVal));
  EXPECT_EQ(nVal, 1);
  EXPECT_TRUE(Doc.GetInt("b/@n", nVal));
  EXPECT_EQ(nVal, 3);
  EXPECT_FALSE(Doc.GetInt("a^1/@n", nVal));
  EXPECT_EQ(Rec.Texts(), Texts_t{kPElem});
}
