// SPDX-License-Identifier: Zlib
// Branch indexes and counts over long lists of siblings, answered against TinyXML's own walk by
// name on the same text: any index, in any order of queries, on names that are prefixes of each
// other, with text, comments and other elements between the siblings and the same names one
// level deeper.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <tinyxml.h>

#include "checkrec.h"
#include "ut/ztxmldoc.h"

using zt::test::CheckRecorder_t;
using zt::ut::XmlDoc_t;

namespace {

const char* const kNames[] = {"item", "items", "ite", "Item", "x"};

// Two "list" elements under "root" whose children take the names above at random, each with a
// unique id; some hold text, some hold "item" children of their own, and text and comments stand
// between them.
std::string MakeLists(int nChildren) {
  std::uint32_t uSeed = 12345;
  auto Next = [&uSeed](std::uint32_t uMod) {
    uSeed = uSeed * 1103515245u + 12345u;
    return (uSeed >> 16) % uMod;
  };
  std::string str = "<root>";
  int nId = 0;
  for (int nList = 0; nList < 2; ++nList) {
    str += "<list>";
    for (int i = 0; i < nChildren; ++i) {
      const char* pszName = kNames[Next(5)];
      const std::string strId = std::to_string(nId++);
      str += std::string("<") + pszName + " id=\"" + strId + "\">";
      switch (Next(4)) {
        case 0: str += "text " + strId; break;
        case 1:
          for (int j = 0; j < 6; ++j) str += "<item id=\"" + std::to_string(nId++) + "\"/>";
          break;
        default: break;
      }
      str += std::string("</") + pszName + ">";
      if (Next(8) == 0) str += "between";
      if (Next(8) == 0) str += "<!-- between -->";
    }
    str += "</list>";
  }
  return str + "</root>";
}

std::string Str(const char* psz) { return psz ? psz : "(none)"; }

// What a query by branch index answers, from TinyXML's walk by name (ChildElement).
struct Expect_t {
  std::string strQuery;
  bool bInt;
  std::string strVal;  // GetStr's answer, or GetInt's as a number; "(none)" when it fails
};

std::vector<Expect_t> MakeExpectations(const std::string& strXml, int nChildren) {
  TiXmlDocument Doc;
  Doc.Parse(strXml.c_str());
  EXPECT_FALSE(Doc.Error());
  const TiXmlHandle Root = TiXmlHandle(&Doc).FirstChildElement("root");
  std::vector<int> vIdx = {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 16, 100};
  for (int n : {nChildren / 5, nChildren / 2}) vIdx.insert(vIdx.end(), {n - 1, n, n + 1});
  vIdx.insert(vIdx.end(), {nChildren - 1, nChildren, INT_MAX - 1, INT_MAX});
  std::vector<Expect_t> vExpect;
  for (int nList = 0; nList < 2; ++nList) {
    const TiXmlHandle List = Root.ChildElement("list", nList);
    const std::string strList = "root/list^" + std::to_string(nList) + "/";
    for (const char* pszName : {"item", "items", "ite", "Item", "x", "it", "missing"}) {
      int nCount = 0;
      for (const TiXmlElement* p = List.FirstChildElement(pszName).ToElement(); p;
           p = p->NextSiblingElement(pszName))
        ++nCount;
      vExpect.push_back({strList + "#" + pszName, true, std::to_string(nCount)});
      for (int nIdx : vIdx) {
        const std::string strElem = strList + pszName + "^" + std::to_string(nIdx);
        const TiXmlHandle Elem = List.ChildElement(pszName, nIdx);
        const TiXmlElement* pElem = Elem.ToElement();
        vExpect.push_back({strElem + "/@id", false, Str(pElem ? pElem->Attribute("id") : nullptr)});
        vExpect.push_back({strElem, false, Str(pElem ? pElem->GetText() : nullptr)});
        const TiXmlElement* pInner = Elem.ChildElement("item", 5).ToElement();
        vExpect.push_back(
            {strElem + "/item^5/@id", false, Str(pInner ? pInner->Attribute("id") : nullptr)});
        int nInner = 0;
        for (const TiXmlElement* p = Elem.FirstChildElement("item").ToElement(); p;
             p = p->NextSiblingElement("item"))
          ++nInner;
        vExpect.push_back(
            {strElem + "/#item", true, pElem ? std::to_string(nInner) : std::string("(none)")});
      }
      // Beyond the int range the index saturates at INT_MAX.
      const TiXmlElement* pLast = List.ChildElement(pszName, INT_MAX).ToElement();
      vExpect.push_back({strList + pszName + "^99999999999/@id", false,
                         Str(pLast ? pLast->Attribute("id") : nullptr)});
    }
  }
  return vExpect;
}

std::string Answer(const XmlDoc_t& Doc, const Expect_t& E) {
  if (E.bInt) {
    int nVal = 0;
    return Doc.GetInt(E.strQuery.c_str(), nVal) ? std::to_string(nVal) : "(none)";
  }
  const char* pszVal = nullptr;
  return Doc.GetStr(E.strQuery.c_str(), pszVal) ? Str(pszVal) : "(none)";
}

}  // namespace

// The same answers whichever query comes first: counts before indexes, indexes from the last to
// the first, from the first to the last, and each query twice over.
TEST(XmlSiblings, BranchIndexesAndCountsAnswerAsTinyXmlWalks) {
  for (int nChildren : {3, 12, 300}) {
    const std::string strXml = MakeLists(nChildren);
    std::vector<Expect_t> vExpect = MakeExpectations(strXml, nChildren);
    std::vector<std::vector<Expect_t>> vOrders;
    vOrders.push_back(vExpect);
    vOrders.emplace_back(vExpect.rbegin(), vExpect.rend());
    std::vector<Expect_t> vCountsFirst;
    for (bool bInt : {true, false}) {
      for (const Expect_t& E : vExpect) {
        if (E.bInt == bInt) vCountsFirst.push_back(E);
      }
    }
    vOrders.push_back(vCountsFirst);
    for (const std::vector<Expect_t>& vOrder : vOrders) {
      const XmlDoc_t Doc(strXml.c_str(), true);
      ASSERT_TRUE(Doc.IsValid());
      CheckRecorder_t Rec;
      for (int nPass = 0; nPass < 2; ++nPass) {
        for (const Expect_t& E : vOrder)
          EXPECT_EQ(Answer(Doc, E), E.strVal) << E.strQuery << " (" << nChildren << " children)";
      }
      EXPECT_TRUE(Rec.Texts().empty());
    }
  }
}

TEST(XmlSiblings, ManySiblingsOfOneName) {
  constexpr int kFiles = 20000;
  std::string strXml = "<folder>";
  for (int i = 0; i < 1000; ++i) strXml += "<other/>";  // the first "file" stands far in
  for (int i = 0; i < kFiles; ++i) strXml += "<file n=\"" + std::to_string(i) + "\"/>";
  strXml += "</folder>";
  const XmlDoc_t Doc(strXml.c_str(), true);
  ASSERT_TRUE(Doc.IsValid());
  const struct {
    const char* pszQuery;
    bool bFound;
    int nVal;
  } aCases[] = {
      {"folder/file^19999/@n", true, 19999}, {"folder/file^20000/@n", false, 0},
      {"folder/file^0/@n", true, 0},         {"folder/file^4/@n", true, 4},
      {"folder/file^3/@n", true, 3},         {"folder/file^10000/@n", true, 10000},
      {"folder/#file", true, kFiles},        {"folder/#other", true, 1000},
      {"folder/other^999/#file", true, 0},   {"folder/other^1000/#file", false, 0},
      {"folder/file^2147483647/@n", false, 0}, {"folder/file^99999999999/@n", false, 0},
      {"folder/file^-5/@n", true, 0},        {"folder/fil^5/@n", false, 0},
      {"folder/files^5/@n", false, 0},
  };
  CheckRecorder_t Rec;
  for (int nPass = 0; nPass < 2; ++nPass) {
    for (const auto& Case : aCases) {
      int nVal = -1;
      EXPECT_EQ(Doc.GetInt(Case.pszQuery, nVal), Case.bFound) << Case.pszQuery;
      if (Case.bFound) {
        EXPECT_EQ(nVal, Case.nVal) << Case.pszQuery;
      }
    }
  }
  EXPECT_TRUE(Rec.Texts().empty());
}

// The texts handed out stay where they were, whether a query walked to the element or took it
// from the lookup, and a moved document keeps answering.
TEST(XmlSiblings, TextsStayPutAndMoveWithTheDocument) {
  std::string strXml = "<l>";
  for (int i = 0; i < 50; ++i) strXml += "<e>" + std::to_string(i) + "</e>";
  strXml += "</l>";
  XmlDoc_t Doc(strXml.c_str(), true);
  std::vector<const char*> vTexts;
  for (int i = 0; i < 50; ++i) {
    const char* psz = nullptr;
    ASSERT_TRUE(Doc.GetStr(("l/e^" + std::to_string(i)).c_str(), psz));
    EXPECT_EQ(Str(psz), std::to_string(i));
    vTexts.push_back(psz);
  }
  const XmlDoc_t Moved(std::move(Doc));
  for (int i = 49; i >= 0; --i) {
    const char* psz = nullptr;
    ASSERT_TRUE(Moved.GetStr(("l/e^" + std::to_string(i)).c_str(), psz));
    EXPECT_EQ(psz, vTexts[i]);
  }
  int nVal = 0;
  EXPECT_TRUE(Moved.GetInt("l/#e", nVal));
  EXPECT_EQ(nVal, 50);
}
