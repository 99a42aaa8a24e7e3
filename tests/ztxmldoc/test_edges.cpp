// SPDX-License-Identifier: Zlib
// Documents at the edges that real programs reach: character references in documents of every
// declared encoding, internal DTD subsets, processing instructions holding '>', deep nesting and
// elements with very many attributes.
#include <gtest/gtest.h>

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

// The same bytes parsed from memory and loaded from a file, in that order (so that the reports
// of a failed load come in that order too): each edge must give the same answers both ways.
struct BothWays_t {
  BothWays_t(const char* pszFile, const std::string& strXml)
      : File(pszFile, strXml), FromMem(strXml.c_str(), true), FromFile(File.Name()) {}
  TempFile_t File;
  XmlDoc_t FromMem;
  XmlDoc_t FromFile;
};

// The deepest nesting a document may have; one level more and it does not load.
constexpr int kMaxDepth = 256;

// nDepth nested "e" elements; the innermost has the attribute d="deep", some text and a comment.
std::string Nested(int nDepth) {
  std::string str;
  str.reserve(nDepth * 7 + 64);
  for (int i = 1; i < nDepth; ++i) str += "<e>";
  str += "<e d=\"deep\">text<!-- not an element --></e>";
  for (int i = 1; i < nDepth; ++i) str += "</e>";
  return str;
}

// The query that reaches the innermost element of Nested(nDepth), plus pszLeaf.
std::string NestedQuery(int nDepth, const char* pszLeaf) {
  std::string str;
  for (int i = 0; i < nDepth; ++i) str += "e/";
  return str + pszLeaf;
}

// One element with nAttrs attributes a0="0" a1="1" ..., followed by pszMore inside the tag.
std::string ManyAttrs(int nAttrs, const char* pszMore = "") {
  std::string str = "<r";
  str.reserve(nAttrs * 16);
  for (int i = 0; i < nAttrs; ++i) {
    const std::string strNum = std::to_string(i);
    str += " a" + strNum + "=\"" + strNum + "\"";
  }
  return str + pszMore + "/>";
}

std::string Str(const char* psz) { return psz ? psz : "(none)"; }

}  // namespace

// A reference names a Unicode character: it reads back as that character's UTF-8 bytes whatever
// the declaration says, while the raw bytes of a document stay as they are.
TEST(XmlDocEdges, CharacterReferencesGiveUtf8InEveryDocument) {
  const char* const kRefs = "caf&#233; &#x263A; &#x1F600; &#65;&#x7f;";
  const char* const kUtf8 = "caf\xC3\xA9 \xE2\x98\xBA \xF0\x9F\x98\x80 A\x7F";
  const struct {
    const char* pszHead;
    const char* pszValue;  // attribute value and text as written
    const char* pszWant;   // what both read back as
  } aCases[] = {
      {"", kRefs, kUtf8},  // no declaration: the document is UTF-8
      {"\xEF\xBB\xBF", kRefs, kUtf8},
      {"<?xml version=\"1.0\"?>", kRefs, kUtf8},
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", kRefs, kUtf8},
      {"<?xml version=\"1.0\" encoding=\"US-ASCII\"?>", kRefs, kUtf8},
      {"<?xml version='1.0' encoding='ISO-8859-1'?>", kRefs, kUtf8},
      {"<?xml version=\"1.0\" encoding=\"windows-1252\" standalone=\"yes\"?>", kRefs, kUtf8},
      // Raw bytes are never recoded, in whatever encoding they are.
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "caf\xE9", "caf\xE9"},
      {"<?xml version=\"1.0\" encoding=\"windows-1252\"?>", "\x80 5", "\x80 5"},
      {"", "caf\xE9", "caf\xE9"},
      {"", "caf\xC3\xA9", "caf\xC3\xA9"},
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "\xE9 &#233;", "\xE9 \xC3\xA9"},
      {"<?xml version=\"1.0\" encoding=\"US-ASCII\"?>", "&lt;&amp;&gt;&quot;&apos;", "<&>\"'"},
      // Nor are bytes that are not UTF-8 in a document read as UTF-8 (a byte order mark, a
      // declaration without an encoding or with UTF-8): a byte that starts a sequence takes no
      // markup, reference or quote that follows it into the sequence.
      {"<?xml version=\"1.0\"?>", "caf\xE9 &amp; b\xE9&#233;", "caf\xE9 & b\xE9\xC3\xA9"},
      {"\xEF\xBB\xBF", "\xC3&lt;\xF0&gt;\xE2\x82&quot;", "\xC3<\xF0>\xE2\x82\""},
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "x\xE9", "x\xE9"},
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "\xF0\x9F\x98", "\xF0\x9F\x98"},
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "\xC3\xA9&amp;\xF0\x9F\x98\x80&amp;",
       "\xC3\xA9&\xF0\x9F\x98\x80&"},
      // Any other "&" is kept as written, with what follows it: a bare one, a reference to an
      // entity a document type declares (not expanded), and one without its ";".
      {"", "AT&T & &nbsp;&copy; &amp &lt", "AT&T & &nbsp;&copy; &amp &lt"},
      {"<!DOCTYPE a [ <!ENTITY nbsp \"&#160;\"> ]>", "x&nbsp;y", "x&nbsp;y"},
      // The ends of the range, and leading zeros, which do not make a number large.
      {"", "[&#x10FFFF;&#xD7FF;&#xE000;&#x0000000000041;&#00000000000000000060;]",
       "[\xF4\x8F\xBF\xBF\xED\x9F\xBF\xEE\x80\x80" "A<]"},
      // A reference that names no character gives nothing, and the text around it stays: no
      // number too large wraps round to a small one, no surrogate or value past U+10FFFF makes
      // bytes that are not UTF-8, and no zero cuts the text short.
      {"", "[&#x100000041;]", "[]"},
      {"", "[&#x10000003C;]", "[]"},
      {"", "[&#4294967361;]", "[]"},
      {"", "[&#18446744073709551681;]", "[]"},
      {"", "[&#99999999999999999999999999999999999999;]", "[]"},
      {"", "[&#x110000;&#1114112;&#x1FFFFF;&#x200000;]", "[]"},
      {"", "[&#xD800;&#xDBFF;&#xDC00;&#57343;]", "[]"},
      {"", "[&#0;&#x0;&#x;&#;]", "[]"},
  };
  for (const auto& Case : aCases) {
    const std::string strXml = std::string(Case.pszHead) + "<a n=\"" + Case.pszValue + "\">" +
                               Case.pszValue + "</a>";
    CheckRecorder_t Rec;
    XmlDoc_t Doc(strXml.c_str(), true);
    ASSERT_TRUE(Doc.IsValid()) << strXml;
    const char* pszAttr = nullptr;
    const char* pszText = nullptr;
    EXPECT_TRUE(Doc.GetStr("a/@n", pszAttr));
    EXPECT_TRUE(Doc.GetStr("a", pszText));
    EXPECT_EQ(Str(pszAttr), Case.pszWant) << strXml;
    EXPECT_EQ(Str(pszText), Case.pszWant) << strXml;
    EXPECT_TRUE(Rec.Texts().empty());
  }
}

// The internal subset is skipped whole, whatever its declarations, literals and comments hold,
// and the root after it loads.
TEST(XmlDocEdges, InternalDtdSubsetIsSkippedWhole) {
  const char* const aDocTypes[] = {
      "<!DOCTYPE r [ <!ELEMENT r (#PCDATA)> ]>",
      "<!DOCTYPE r [\n  <!ELEMENT r ANY>\n  <!ATTLIST r n CDATA \"a>b\">\n]\n>",
      "<!DOCTYPE r [ <!ENTITY e ']>'> <!ENTITY f \"[x]\"> ]>",
      "<!DOCTYPE r [ <!-- ]> it's a comment with \" quotes --> <!ELEMENT r ANY> ]>",
      "<!DOCTYPE r [ <?pi ]> \" ?> ]>",
      "<!DOCTYPE r SYSTEM \"r>.dtd\">",
      "<!DOCTYPE r PUBLIC '-//zt//r 1//EN' \"r[1].dtd\" [ <!ELEMENT r ANY> ]>",
      "<!DOCTYPE r [ %pe; ]>",
      "<!DOCTYPE r []>",
  };
  for (const char* pszDocType : aDocTypes) {
    const std::string strXml =
        std::string("<?xml version=\"1.0\"?>\n") + pszDocType + "\n<r n=\"1\">t<s/></r>\n";
    CheckRecorder_t Rec;
    const BothWays_t Docs("ztxmldoc_edges_dtd.xml", strXml);
    for (const XmlDoc_t* pDoc : {&Docs.FromMem, &Docs.FromFile}) {
      ASSERT_TRUE(pDoc->IsValid()) << pszDocType;
      const char* pszVal = nullptr;
      int nVal = 0;
      EXPECT_TRUE(pDoc->GetStr("r/@n", pszVal)) << pszDocType;
      EXPECT_EQ(Str(pszVal), "1") << pszDocType;
      EXPECT_TRUE(pDoc->GetStr("r", pszVal)) << pszDocType;
      EXPECT_EQ(Str(pszVal), "t") << pszDocType;
      EXPECT_TRUE(pDoc->GetInt("r/#s", nVal));
      EXPECT_EQ(nVal, 1) << pszDocType;
    }
    EXPECT_TRUE(Rec.Texts().empty()) << pszDocType;
  }
}

// A processing instruction ends at its "?>", whatever '>' its data holds: before the root and
// among an element's children, the rest of its data is neither text nor markup. One that never
// ends fails like any other markup that never ends.
TEST(XmlDocEdges, ProcessingInstructionsEndAtTheirOwnEnd) {
  // Each holds r with n="1" and one child s whose text is "t".
  const char* const aXmls[] = {
      "<?pi a > b ?>\n<r n=\"1\"><s>t</s></r>",
      "<?xml version=\"1.0\"?><?php if ($a > 1) { ?>\n<r n=\"1\"><s>t</s></r>",
      "<r n=\"1\"><s>t</s><?php echo \"<s>x</s>\"; ?></r>",
      "<r n=\"1\"><?pi a><s>x</s>?><s>t<?pi 1 > 0 ?>u</s></r>",
      "<!DOCTYPE r [ <?pi ]> ?> ]><?pi -> ?><r n=\"1\"><s>t</s></r>",
      "<?><r n=\"1\"><s>t</s></r><?pi?>",
      // Targets that begin with "xml" but are longer are instructions, not the declaration.
      "<?xml-stylesheet type=\"text/xsl\" href=\"v.xsl?a=1>0\"?>\n<r n=\"1\"><s>t</s></r>",
      "<?xml version=\"1.0\"?><?xml-model href=\"r.rng\" title=\">\"?><r n=\"1\"><s>t</s></r>",
  };
  for (const char* pszXml : aXmls) {
    CheckRecorder_t Rec;
    const BothWays_t Docs("ztxmldoc_edges_pi.xml", pszXml);
    for (const XmlDoc_t* pDoc : {&Docs.FromMem, &Docs.FromFile}) {
      ASSERT_TRUE(pDoc->IsValid()) << pszXml;
      const char* pszVal = nullptr;
      int nVal = 0;
      EXPECT_TRUE(pDoc->GetStr("r/s", pszVal)) << pszXml;
      EXPECT_EQ(Str(pszVal), "t") << pszXml;
      EXPECT_TRUE(pDoc->GetInt("r/@n", nVal)) << pszXml;
      EXPECT_EQ(nVal, 1) << pszXml;
      EXPECT_TRUE(pDoc->GetInt("r/#s", nVal)) << pszXml;
      EXPECT_EQ(nVal, 1) << pszXml;
    }
    EXPECT_TRUE(Rec.Texts().empty()) << pszXml;
  }
  for (const char* pszXml : {"<?pi a > b\n<r/>", "<r><?pi x></r>", "<r/><?pi x>"}) {
    CheckRecorder_t Rec;
    const BothWays_t Docs("ztxmldoc_edges_pi.xml", pszXml);
    EXPECT_FALSE(Docs.FromMem.IsValid()) << pszXml;
    EXPECT_FALSE(Docs.FromFile.IsValid()) << pszXml;
    EXPECT_EQ(Rec.Texts(), (Texts_t{kParseFailed, kLoadFailed})) << pszXml;
  }
}

// A document that holds no element holds nothing a query could reach: it does not load. Where
// the parser itself fails (a subset that never ends) the file constructor reports the load.
TEST(XmlDocEdges, DocumentWithoutARootElementIsNotValid) {
  const struct {
    const char* pszXml;
    const char* pszFileReport;
  } aCases[] = {
      {"<!DOCTYPE r [ <!ELEMENT r ANY>", kLoadFailed},  // the subset never ends
      {"<!DOCTYPE r [ <!ENTITY e \"]>\n<r/>", kLoadFailed},  // nor the literal, taking the root
      {"<!DOCTYPE r [ <!-- ]>\n<r/>", kLoadFailed},
      {"<!DOCTYPE r SYSTEM 'r.dtd'>", kParseFailed},
      {"<?xml version=\"1.0\"?>", kParseFailed},
      {"<?xml version=\"1.0\"?><!-- only a comment -->", kParseFailed},
  };
  for (const auto& Case : aCases) {
    CheckRecorder_t Rec;
    const BothWays_t Docs("ztxmldoc_edges_noroot.xml", Case.pszXml);
    EXPECT_FALSE(Docs.FromMem.IsValid()) << Case.pszXml;
    EXPECT_FALSE(Docs.FromFile.IsValid()) << Case.pszXml;
    const char* pszVal = "unchanged";
    EXPECT_FALSE(Docs.FromMem.GetStr("r", pszVal));
    EXPECT_STREQ(pszVal, "unchanged");
    EXPECT_EQ(Rec.Texts(), (Texts_t{kParseFailed, Case.pszFileReport})) << Case.pszXml;
  }
}

// Up to the limit a document loads and answers at its deepest element; one level more, or far
// more (which once exhausted the stack), and it fails cleanly with the ordinary reports.
TEST(XmlDocEdges, NestingUpToTheLimitLoadsAndDeeperFailsCleanly) {
  {
    const std::string strXml = Nested(kMaxDepth);
    CheckRecorder_t Rec;
    const BothWays_t Docs("ztxmldoc_edges_deep.xml", strXml);
    for (const XmlDoc_t* pDoc : {&Docs.FromMem, &Docs.FromFile}) {
      ASSERT_TRUE(pDoc->IsValid());
      const char* pszVal = nullptr;
      int nVal = -1;
      EXPECT_TRUE(pDoc->GetStr(NestedQuery(kMaxDepth, "@d").c_str(), pszVal));
      EXPECT_EQ(Str(pszVal), "deep");
      EXPECT_TRUE(pDoc->GetStr(NestedQuery(kMaxDepth, "").c_str(), pszVal));
      EXPECT_EQ(Str(pszVal), "text");
      EXPECT_TRUE(pDoc->GetInt(NestedQuery(kMaxDepth - 1, "#e").c_str(), nVal));
      EXPECT_EQ(nVal, 1);
      EXPECT_TRUE(pDoc->GetInt(NestedQuery(kMaxDepth, "#e").c_str(), nVal));
      EXPECT_EQ(nVal, 0);
    }
    EXPECT_TRUE(Rec.Texts().empty());
  }
  for (int nDepth : {kMaxDepth + 1, kMaxDepth + 2, 20000, 200000}) {
    const std::string strXml = Nested(nDepth);
    CheckRecorder_t Rec;
    const BothWays_t Docs("ztxmldoc_edges_deeper.xml", strXml);
    EXPECT_FALSE(Docs.FromMem.IsValid()) << nDepth;
    EXPECT_FALSE(Docs.FromFile.IsValid()) << nDepth;
    EXPECT_EQ(Rec.Texts(), (Texts_t{kParseFailed, kLoadFailed})) << nDepth;
  }
  // Unclosed and deep: still the same clean failure.
  std::string strOpen;
  for (int i = 0; i < 100000; ++i) strOpen += "<e>";
  CheckRecorder_t Rec;
  XmlDoc_t Open(strOpen.c_str(), true);
  EXPECT_FALSE(Open.IsValid());
  EXPECT_EQ(Rec.Texts(), Texts_t{kParseFailed});
}

// Siblings do not add to the depth: many elements side by side at the deepest level load.
TEST(XmlDocEdges, SiblingsAtTheDeepestLevelDoNotCountAsNesting) {
  std::string strXml;
  for (int i = 1; i < kMaxDepth; ++i) strXml += "<e>";
  for (int i = 0; i < 1000; ++i) strXml += "<leaf/>";
  for (int i = 1; i < kMaxDepth; ++i) strXml += "</e>";
  strXml += "<!-- after the root -->";
  CheckRecorder_t Rec;
  XmlDoc_t Doc(strXml.c_str(), true);
  ASSERT_TRUE(Doc.IsValid());
  int nVal = 0;
  EXPECT_TRUE(Doc.GetInt(NestedQuery(kMaxDepth - 1, "#leaf").c_str(), nVal));
  EXPECT_EQ(nVal, 1000);
  EXPECT_TRUE(Rec.Texts().empty());
}

// An element with 100,000 attributes loads (once a matter of minutes: every attribute was
// compared with every earlier one); a repeated name is still refused wherever it comes.
TEST(XmlDocEdges, ManyAttributesLoadAndDuplicatesAreStillRefused) {
  constexpr int kAttrs = 100000;
  {
    const std::string strXml = ManyAttrs(kAttrs);
    CheckRecorder_t Rec;
    XmlDoc_t Doc(strXml.c_str(), true);
    ASSERT_TRUE(Doc.IsValid());
    int nVal = -1;
    for (int i : {0, 1, 15, 16, 17, 4097, kAttrs - 1}) {
      EXPECT_TRUE(Doc.GetInt(("r/@a" + std::to_string(i)).c_str(), nVal)) << i;
      EXPECT_EQ(nVal, i);
    }
    EXPECT_FALSE(Doc.GetInt(("r/@a" + std::to_string(kAttrs)).c_str(), nVal));
    EXPECT_TRUE(Rec.Texts().empty());
  }
  const struct {
    int nAttrs;
    const char* pszMore;
  } aDups[] = {
      {1, " a0=\"x\""},   {3, " a1='x'"},       {15, " a14=\"\""}, {16, " a0=\"x\""},
      {17, " a16=\"x\""}, {kAttrs, " a0=\"x\""}, {kAttrs, " a99999=\"x\""},
      {kAttrs, " a50000=\"x\" b=\"y\""},
  };
  for (const auto& Dup : aDups) {
    CheckRecorder_t Rec;
    XmlDoc_t Doc(ManyAttrs(Dup.nAttrs, Dup.pszMore).c_str(), true);
    EXPECT_FALSE(Doc.IsValid()) << Dup.nAttrs << Dup.pszMore;
    EXPECT_EQ(Rec.Texts(), Texts_t{kParseFailed}) << Dup.nAttrs << Dup.pszMore;
  }
  // Names that only look alike are different attributes.
  std::string strAlike = ManyAttrs(40, " A0=\"u\" a0x=\"v\" a=\"w\" a00=\"z\"");
  CheckRecorder_t Rec;
  XmlDoc_t Alike(strAlike.c_str(), true);
  ASSERT_TRUE(Alike.IsValid());
  const char* pszVal = nullptr;
  EXPECT_TRUE(Alike.GetStr("r/@A0", pszVal));
  EXPECT_EQ(Str(pszVal), "u");
  EXPECT_TRUE(Alike.GetStr("r/@a00", pszVal));
  EXPECT_EQ(Str(pszVal), "z");
  EXPECT_TRUE(Rec.Texts().empty());
}
