// SPDX-License-Identifier: Zlib
// Loading documents from files and from memory; failed loads leave an invalid document.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "checkrec.h"
#include "load_util.h"
#include "ut/ztxmldoc.h"

using zt::test::CheckRecorder_t;
using zt::test::kLoadFailed;
using zt::test::kParseFailed;
using zt::test::TempFile_t;
using zt::ut::XmlDoc_t;
using Texts_t = std::vector<std::string>;

namespace {

// A document that ends inside a multi-byte sequence: TinyXML once read past its end here.
const char kTruncatedUtf8[] = "<?xml version=\"1.0\"?>\n<a>\xEF";

// Queries on a document that failed to load answer false and leave their outputs alone.
void ExpectAnswersNothing(const XmlDoc_t& Doc) {
  const char* pszVal = "unchanged";
  int nVal = -7;
  EXPECT_FALSE(Doc.GetStr("folder/@name", pszVal));
  EXPECT_FALSE(Doc.GetInt("folder/#file", nVal));
  EXPECT_FALSE(Doc.GetStr("a", pszVal));
  EXPECT_STREQ(pszVal, "unchanged");
  EXPECT_EQ(nVal, -7);
}

}  // namespace

TEST(XmlDocLoad, FileAndMemoryGiveTheSameDocument) {
  const std::string strXml = "<folder name=\"f\"><file/><file/></folder>";
  TempFile_t File("ztxmldoc_load_ok.xml", strXml);
  CheckRecorder_t Rec;
  XmlDoc_t FromFile(File.Name());
  XmlDoc_t FromMem(strXml.c_str(), true);
  XmlDoc_t FlagIgnored(strXml.c_str(), false);
  for (const XmlDoc_t* pDoc : {&FromFile, &FromMem, &FlagIgnored}) {
    EXPECT_TRUE(pDoc->IsValid());
    int nFiles = 0;
    EXPECT_TRUE(pDoc->GetInt("folder/#file", nFiles));
    EXPECT_EQ(nFiles, 2);
  }
  EXPECT_TRUE(Rec.Texts().empty());
}

// Documents written with CR LF or lone CR line ends give LF in their values, from memory as from
// a file: the same bytes answer the same wherever they were read from.
TEST(XmlDocLoad, LineEndsReadAsLineFeedsFromMemoryAsFromAFile) {
  const struct {
    const char* pszXml;
    const char* pszQuery;
    const char* pszWant;
  } aCases[] = {
      {"<a n=\"x\r\ny\"/>", "a/@n", "x\ny"},
      {"<a n=\"x\ry\"/>", "a/@n", "x\ny"},
      {"<a n=\"x\r\r\ny\n\rz\"/>", "a/@n", "x\n\ny\n\nz"},
      {"<a n=\"\r\"/>", "a/@n", "\n"},
      {"<a><![CDATA[x\r\ny\r]]></a>", "a", "x\ny\n"},
      {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<a n='1\r\n2'>\r\n</a>\r\n",
       "a/@n", "1\n2"},
      {"<a n=\"&#13;\"/>", "a/@n", "\r"},  // a reference is a character, not a line end
  };
  for (const auto& Case : aCases) {
    TempFile_t File("ztxmldoc_load_crlf.xml", Case.pszXml);
    CheckRecorder_t Rec;
    XmlDoc_t FromFile(File.Name());
    XmlDoc_t FromMem(Case.pszXml, true);
    for (const XmlDoc_t* pDoc : {&FromFile, &FromMem}) {
      const char* pszVal = nullptr;
      ASSERT_TRUE(pDoc->GetStr(Case.pszQuery, pszVal)) << Case.pszXml;
      EXPECT_EQ(std::string(pszVal), Case.pszWant)
          << (pDoc == &FromFile ? "file: " : "memory: ") << Case.pszXml;
    }
    EXPECT_TRUE(Rec.Texts().empty());
  }
}

TEST(XmlDocLoad, FailedFileLoadsReportAndLeaveAnInvalidDocument) {
  TempFile_t Malformed("ztxmldoc_load_bad.xml", "<folder><file></folder>");
  TempFile_t Empty("ztxmldoc_load_empty.xml", "");
  TempFile_t Truncated("ztxmldoc_load_trunc.xml", kTruncatedUtf8);
  const struct {
    const char* pszFile;
    const char* pszReport;
  } aCases[] = {
      {nullptr, "0 && \"pszFile\" \"<return>\""},
      {"ztxmldoc_no_such_file.xml", kLoadFailed},
      {Malformed.Name(), kLoadFailed},
      {Empty.Name(), kLoadFailed},
      {Truncated.Name(), kLoadFailed},
      // A directory opens as a file on Linux and reports an absurd size; it must not be read.
      {".", kLoadFailed},
  };
  for (const auto& Case : aCases) {
    CheckRecorder_t Rec;
    XmlDoc_t Doc(Case.pszFile);
    EXPECT_FALSE(Doc.IsValid()) << (Case.pszFile ? Case.pszFile : "(null)");
    ExpectAnswersNothing(Doc);
    EXPECT_EQ(Rec.Texts(), Texts_t{Case.pszReport}) << (Case.pszFile ? Case.pszFile : "(null)");
  }
}

TEST(XmlDocLoad, FailedParsesReportAndLeaveAnInvalidDocument) {
  const struct {
    const char* pszData;
    const char* pszReport;
  } aCases[] = {
      {nullptr, "0 && \"pszData\" \"<return>\""},
      {"", kParseFailed},
      {"   ", kParseFailed},
      {"<a>", kParseFailed},
      {"<a></b>", kParseFailed},
      {"<a x=\"1></a>", kParseFailed},
      {"<a><!-- never closed </a>", kParseFailed},
      {"\xEF\xBB\xBF<a>&#x", kParseFailed},
      {"<", kParseFailed},  // markup cut short after its "<" (once an assertion in TinyXML)
      {"<a><", kParseFailed},
  };
  for (const auto& Case : aCases) {
    CheckRecorder_t Rec;
    XmlDoc_t Doc(Case.pszData, true);
    EXPECT_FALSE(Doc.IsValid()) << (Case.pszData ? Case.pszData : "(null)");
    ExpectAnswersNothing(Doc);
    EXPECT_EQ(Rec.Texts(), Texts_t{Case.pszReport}) << (Case.pszData ? Case.pszData : "(null)");
  }
}

// Under AddressSanitizer this reads nothing beyond the buffer, which is sized exactly.
TEST(XmlDocLoad, TextEndingInsideAMultiByteSequenceIsMalformedNotOverread) {
  for (std::size_t uCut = 1; uCut <= 3; ++uCut) {
    // "<a>" and the first uCut bytes of a three-byte sequence, at the end of the buffer.
    std::string strXml = std::string("<?xml version=\"1.0\"?>\n<a>") + "\xEF\xBB\xBF";
    strXml.resize(strXml.size() - 3 + uCut);
    std::unique_ptr<char[]> ptrExact(new char[strXml.size() + 1]);
    std::memcpy(ptrExact.get(), strXml.c_str(), strXml.size() + 1);
    CheckRecorder_t Rec;
    XmlDoc_t Doc(ptrExact.get(), true);
    EXPECT_FALSE(Doc.IsValid());
    EXPECT_EQ(Rec.Texts(), Texts_t{kParseFailed});
  }
  // The exact document of the report, from memory and from a file.
  std::unique_ptr<char[]> ptrExact(new char[sizeof kTruncatedUtf8]);
  std::memcpy(ptrExact.get(), kTruncatedUtf8, sizeof kTruncatedUtf8);
  TempFile_t File("ztxmldoc_load_trunc2.xml", kTruncatedUtf8);
  CheckRecorder_t Rec;
  XmlDoc_t FromMem(ptrExact.get(), true);
  XmlDoc_t FromFile(File.Name());
  EXPECT_FALSE(FromMem.IsValid());
  EXPECT_FALSE(FromFile.IsValid());
  EXPECT_EQ(Rec.Texts(), (Texts_t{kParseFailed, kLoadFailed}));
}

TEST(XmlDocLoad, MultiByteTextInAWellFormedDocumentIsKept) {
  CheckRecorder_t Rec;
  XmlDoc_t Doc("<a n=\"caf\xC3\xA9\">\xE2\x82\xAC 5</a>", true);
  ASSERT_TRUE(Doc.IsValid());
  const char* pszVal = nullptr;
  EXPECT_TRUE(Doc.GetStr("a", pszVal));
  EXPECT_STREQ(pszVal, "\xE2\x82\xAC 5");
  EXPECT_TRUE(Doc.GetStr("a/@n", pszVal));
  EXPECT_STREQ(pszVal, "caf\xC3\xA9");
  EXPECT_TRUE(Rec.Texts().empty());
}
