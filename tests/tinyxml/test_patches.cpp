// SPDX-License-Identifier: Zlib
// TinyXML as our patches leave it, through its own interface: one group of cases per patch of
// third_party/tinyxml/patches from 0003 on (0001 and 0002 are covered by the XML document's
// tests), each of which failed on the unpatched sources.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include <tinyxml.h>

namespace {

std::string Nested(int nDepth) {
  std::string str;
  for (int i = 0; i < nDepth; ++i) str += "<e>";
  for (int i = 0; i < nDepth; ++i) str += "</e>";
  return str;
}

// An element that counts its living instances, to see each node of a tree deleted once.
class Counted_t : public TiXmlElement {
 public:
  Counted_t() : TiXmlElement("c") { ++s_nAlive; }
  ~Counted_t() override { --s_nAlive; }
  static int s_nAlive;
};
int Counted_t::s_nAlive = 0;

// A chain nDepth deep below pTop, with a sibling and a text beside each link.
void BuildChain(TiXmlNode* pTop, int nDepth) {
  TiXmlNode* pNode = pTop;
  for (int i = 0; i < nDepth; ++i) {
    pNode->LinkEndChild(new Counted_t);
    pNode->LinkEndChild(new TiXmlText("t"));
    pNode = pNode->LinkEndChild(new Counted_t);
  }
}

}  // namespace

// 0003: references become UTF-8 whatever encoding the parse runs in.
TEST(TinyXmlPatches, CharacterReferencesBecomeUtf8InEveryEncoding) {
  for (TiXmlEncoding Enc : {TIXML_ENCODING_UNKNOWN, TIXML_ENCODING_LEGACY, TIXML_ENCODING_UTF8}) {
    TiXmlDocument Doc;
    Doc.Parse("<a n='&#xE9;&#x20AC;&#128512;'>&#233;&#0065;</a>", nullptr, Enc);
    ASSERT_FALSE(Doc.Error()) << Enc;
    const TiXmlElement* pA = Doc.RootElement();
    EXPECT_STREQ(pA->Attribute("n"), "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80") << Enc;
    EXPECT_STREQ(pA->GetText(), "\xC3\xA9" "A") << Enc;
  }
  // Raw bytes are taken as they are in a legacy parse.
  TiXmlDocument Latin;
  Latin.Parse("<a n='\xE9'>r\x82sum\x82</a>", nullptr, TIXML_ENCODING_LEGACY);
  ASSERT_FALSE(Latin.Error());
  EXPECT_STREQ(Latin.RootElement()->Attribute("n"), "\xE9");
  EXPECT_STREQ(Latin.RootElement()->GetText(), "r\x82sum\x82");
}

// 0004: a document type declaration with an internal subset is one node, and parsing goes on.
TEST(TinyXmlPatches, DocTypeWithInternalSubsetIsOneNode) {
  const char kDocType[] =
      "!DOCTYPE r SYSTEM \"a>b\" [\n <!ENTITY e '>]'>\n <!-- ]> -->\n <?p ]>?>\n <!ELEMENT r ANY>\n]";
  TiXmlDocument Doc;
  Doc.Parse((std::string("<") + kDocType + "><r/><!-- end -->").c_str());
  ASSERT_FALSE(Doc.Error()) << Doc.ErrorDesc();
  const TiXmlNode* pFirst = Doc.FirstChild();
  ASSERT_TRUE(pFirst && pFirst->ToUnknown());
  EXPECT_EQ(pFirst->ValueStr(), kDocType);
  ASSERT_TRUE(pFirst->NextSibling() && pFirst->NextSibling()->ToElement());
  EXPECT_EQ(pFirst->NextSibling()->ValueStr(), "r");
  ASSERT_TRUE(Doc.LastChild() && Doc.LastChild()->ToComment());

  // Other unknown markup still ends at its first '>'.
  TiXmlDocument Other;
  Other.Parse("<!ELEMENT x \"y\"><r/>");
  ASSERT_FALSE(Other.Error());
  EXPECT_EQ(Other.FirstChild()->ValueStr(), "!ELEMENT x \"y\"");

  for (const char* pszCut : {"<!DOCTYPE r [", "<!DOCTYPE r [ <!-- ]> ", "<!DOCTYPE r [ '] ",
                             "<!DOCTYPE r [ <? ]> ", "<!DOCTYPE r SYSTEM \"a><r/>"}) {
    TiXmlDocument Cut;
    Cut.Parse(pszCut);
    EXPECT_TRUE(Cut.Error()) << pszCut;
    EXPECT_EQ(Cut.ErrorId(), TiXmlBase::TIXML_ERROR_PARSING_UNKNOWN) << pszCut;
  }
}

// 0005: deleting or clearing a deep tree does not recurse; every node goes exactly once.
TEST(TinyXmlPatches, DeepTreesAreDeletedWithoutRecursion) {
  constexpr int kDepth = 300000;
  {
    TiXmlDocument Doc;
    BuildChain(&Doc, kDepth);
    EXPECT_EQ(Counted_t::s_nAlive, 2 * kDepth);
  }
  EXPECT_EQ(Counted_t::s_nAlive, 0);
  TiXmlElement* pTop = new TiXmlElement("top");
  BuildChain(pTop, kDepth);
  pTop->Clear();
  EXPECT_EQ(Counted_t::s_nAlive, 0);
  EXPECT_EQ(pTop->FirstChild(), nullptr);
  EXPECT_EQ(pTop->LastChild(), nullptr);
  BuildChain(pTop, 3);  // still usable after Clear
  EXPECT_EQ(Counted_t::s_nAlive, 6);
  delete pTop;
  EXPECT_EQ(Counted_t::s_nAlive, 0);
}

// 0006: nesting up to the limit parses; one level more is an error at the '<' of the element
// too deep, also when streamed in.
TEST(TinyXmlPatches, NestingDeeperThanTheLimitIsAnError) {
  static_assert(TIXML_MAX_ELEMENT_DEPTH == 256, "the limit the XML document documents");
  TiXmlDocument AtLimit;
  AtLimit.Parse(Nested(TIXML_MAX_ELEMENT_DEPTH).c_str());
  EXPECT_FALSE(AtLimit.Error()) << AtLimit.ErrorDesc();
  for (int nDepth : {TIXML_MAX_ELEMENT_DEPTH + 1, 300000}) {
    TiXmlDocument Doc;
    Doc.Parse(Nested(nDepth).c_str());
    EXPECT_TRUE(Doc.Error());
    EXPECT_EQ(Doc.ErrorId(), TiXmlBase::TIXML_ERROR_NESTING_TOO_DEEP);
    EXPECT_STREQ(Doc.ErrorDesc(), "Error: elements nested too deeply.");
    EXPECT_EQ(Doc.ErrorRow(), 1);
    EXPECT_EQ(Doc.ErrorCol(), 3 * TIXML_MAX_ELEMENT_DEPTH + 1);

    std::istringstream In(Nested(nDepth));
    TiXmlDocument Streamed;
    In >> Streamed;
    EXPECT_TRUE(Streamed.Error());
    EXPECT_EQ(Streamed.ErrorId(), TiXmlBase::TIXML_ERROR_NESTING_TOO_DEEP);
  }
  std::istringstream In(Nested(TIXML_MAX_ELEMENT_DEPTH));
  TiXmlDocument Streamed;
  In >> Streamed;
  EXPECT_FALSE(Streamed.Error()) << Streamed.ErrorDesc();
}

// 0007: a repeated attribute name fails as it always did, with the same error at the same place,
// however many attributes come before it; many distinct ones all load.
TEST(TinyXmlPatches, DuplicateAttributesFailAsBefore) {
  for (int nAttrs : {1, 3, 15, 16, 17, 20, 100000}) {
    for (int nDup : {0, nAttrs / 2, nAttrs - 1}) {
      std::string strXml = "<r";
      for (int i = 0; i < nAttrs; ++i) {
        strXml += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
      }
      const int nCol = static_cast<int>(strXml.size()) + 2;  // the name after the blank
      strXml += " a" + std::to_string(nDup) + "='x' b='y'/>";
      TiXmlDocument Doc;
      Doc.Parse(strXml.c_str());
      EXPECT_TRUE(Doc.Error()) << nAttrs << " " << nDup;
      EXPECT_EQ(Doc.ErrorId(), TiXmlBase::TIXML_ERROR_PARSING_ELEMENT) << nAttrs << " " << nDup;
      EXPECT_STREQ(Doc.ErrorDesc(), "Error parsing Element.");
      EXPECT_EQ(Doc.ErrorRow(), 1);
      EXPECT_EQ(Doc.ErrorCol(), nCol) << nAttrs << " " << nDup;
    }
  }
  TiXmlDocument Multi;
  Multi.Parse("<?xml version=\"1.0\"?>\n<r>\n  <e a='1'\n     a='2'/></r>");
  EXPECT_EQ(Multi.ErrorId(), TiXmlBase::TIXML_ERROR_PARSING_ELEMENT);
  EXPECT_EQ(Multi.ErrorRow(), 4);
  EXPECT_EQ(Multi.ErrorCol(), 6);

  std::string strMany = "<r";
  for (int i = 0; i < 100000; ++i) strMany += " n" + std::to_string(i) + "='" + std::to_string(i) + "'";
  TiXmlDocument Many;
  Many.Parse((strMany + "/>").c_str());
  ASSERT_FALSE(Many.Error());
  int nCount = 0;
  for (const TiXmlAttribute* pA = Many.RootElement()->FirstAttribute(); pA; pA = pA->Next()) {
    EXPECT_EQ(pA->NameTStr(), "n" + std::to_string(nCount));
    ++nCount;
  }
  EXPECT_EQ(nCount, 100000);
  // Attributes set through the interface still replace one of the same name.
  Many.RootElement()->SetAttribute("n5", "five");
  EXPECT_STREQ(Many.RootElement()->Attribute("n5"), "five");
}

// 0011: a processing instruction is one node up to its "?>", '>' in its data included; one that
// never ends is an error at its '?'.
TEST(TinyXmlPatches, ProcessingInstructionEndsAtItsEnd) {
  TiXmlDocument Doc;
  Doc.Parse("<?pi a > b ?><r><?php echo \"<s/>\"; ?><s/></r>");
  ASSERT_FALSE(Doc.Error()) << Doc.ErrorDesc();
  const TiXmlNode* pFirst = Doc.FirstChild();
  ASSERT_TRUE(pFirst && pFirst->ToUnknown());
  EXPECT_EQ(pFirst->ValueStr(), "?pi a > b ?");
  ASSERT_TRUE(Doc.RootElement());
  const TiXmlNode* pPi = Doc.RootElement()->FirstChild();
  ASSERT_TRUE(pPi && pPi->ToUnknown());
  EXPECT_EQ(pPi->ValueStr(), "?php echo \"<s/>\"; ?");
  ASSERT_TRUE(pPi->NextSibling() && pPi->NextSibling()->ToElement());
  EXPECT_EQ(pPi->NextSibling(), Doc.RootElement()->LastChild());

  for (const char* pszCut : {"<?pi x><r/>", "<r><?pi > ?</r>", "<r/><?"}) {
    TiXmlDocument Cut;
    Cut.Parse(pszCut);
    EXPECT_TRUE(Cut.Error()) << pszCut;
    EXPECT_EQ(Cut.ErrorId(), TiXmlBase::TIXML_ERROR_PARSING_UNKNOWN) << pszCut;
  }
  TiXmlDocument Col;
  Col.Parse("<r>\n  <?pi x></r>");
  EXPECT_EQ(Col.ErrorRow(), 2);
  EXPECT_EQ(Col.ErrorCol(), 4);
}

// 0012: "<?xml" starts the declaration only when its target is "xml" itself; a longer target such
// as xml-stylesheet is a processing instruction, '>' in its data included.
TEST(TinyXmlPatches, XmlPrefixedTargetsAreInstructions) {
  TiXmlDocument Doc;
  Doc.Parse("<?xml version='1.0'?><?xml-stylesheet href='a>b.xsl'?><?XMLx y?><r/>");
  ASSERT_FALSE(Doc.Error()) << Doc.ErrorDesc();
  const TiXmlNode* pNode = Doc.FirstChild();
  ASSERT_TRUE(pNode && pNode->ToDeclaration());
  EXPECT_STREQ(pNode->ToDeclaration()->Version(), "1.0");
  pNode = pNode->NextSibling();
  ASSERT_TRUE(pNode && pNode->ToUnknown());
  EXPECT_EQ(pNode->ValueStr(), "?xml-stylesheet href='a>b.xsl'?");
  pNode = pNode->NextSibling();
  ASSERT_TRUE(pNode && pNode->ToUnknown());
  EXPECT_EQ(pNode->ValueStr(), "?XMLx y?");
  ASSERT_TRUE(pNode->NextSibling() && pNode->NextSibling()->ToElement());

  // The declaration itself, in any case and with any white space after its target.
  for (const char* pszDecl : {"<?xml version='1.0'?>", "<?XML\tversion='1.0'?>", "<?xml\nversion='1.0'?>"}) {
    TiXmlDocument Decl;
    Decl.Parse((std::string(pszDecl) + "<r/>").c_str());
    ASSERT_FALSE(Decl.Error()) << pszDecl;
    ASSERT_TRUE(Decl.FirstChild()->ToDeclaration()) << pszDecl;
    EXPECT_STREQ(Decl.FirstChild()->ToDeclaration()->Version(), "1.0") << pszDecl;
  }
}
