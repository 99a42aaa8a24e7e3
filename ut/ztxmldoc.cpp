// SPDX-License-Identifier: Zlib
#include "ut/ztxmldoc.h"

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <tinyxml.h>

#include "sys/ztassert.h"
#include "ut/ztstrut.h"

namespace zt::ut {

namespace {

// Reads a decimal integer the way atoi does (leading white space, optional sign, leading digits,
// 0 when there are none), but saturates at the int range where atoi's result is undefined.
int ReadInt(const char* psz) {
  while (*psz == ' ' || (*psz >= '\t' && *psz <= '\r')) ++psz;
  const bool bNeg = *psz == '-';
  if (*psz == '-' || *psz == '+') ++psz;
  // Accumulated as a negative number, whose range holds INT_MIN.
  long long nVal = 0;
  for (; *psz >= '0' && *psz <= '9'; ++psz) {
    if (nVal > -(1ll << 40)) nVal = nVal * 10 - (*psz - '0');
  }
  if (!bNeg) nVal = -nVal;
  if (nVal > INT_MAX) return INT_MAX;
  if (nVal < INT_MIN) return INT_MIN;
  return static_cast<int>(nVal);
}

// Names are short: an inline loop beats a call to memcmp for each sibling.
bool SameName(const std::string& strName, std::string_view svName) {
  if (strName.size() != svName.size()) return false;
  for (std::size_t i = 0; i < svName.size(); ++i) {
    if (strName[i] != svName[i]) return false;
  }
  return true;
}

// The first element named svName among pNode and its next siblings. It answers what TinyXML's
// FirstChildElement / NextSiblingElement by name answer, but compares the name's length before
// its bytes instead of calling strcmp for every sibling, which makes long lists cheap to walk.
const TiXmlElement* FirstNamed(const TiXmlNode* pNode, std::string_view svName) {
  for (; pNode; pNode = pNode->NextSibling()) {
    if (pNode->Type() == TiXmlNode::TINYXML_ELEMENT && SameName(pNode->ValueStr(), svName))
      return static_cast<const TiXmlElement*>(pNode);
  }
  return nullptr;
}

// Where the name of a segment ends: at its first "^", or at its terminator when it has none.
const char* NameEnd(const char* pszSeg) {
  while (*pszSeg && *pszSeg != '^') ++pszSeg;
  return pszSeg;
}

// The value of pElem's attribute named svName, or null: what TinyXML's Attribute answers, without
// a strcmp call for every attribute and without the name needing a terminator.
const char* FindAttr(const TiXmlElement* pElem, std::string_view svName) {
  for (const TiXmlAttribute* p = pElem->FirstAttribute(); p; p = p->Next()) {
    if (SameName(p->NameTStr(), svName)) return p->Value();
  }
  return nullptr;
}

// A document without any element (only a declaration, a comment, a document type) holds
// nothing a query could reach: it counts as a parse error, reported by the ordinary check.
void RefuseRootless(TiXmlDocument& Doc) {
  if (!Doc.Error() && !Doc.RootElement())
    Doc.SetError(TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
}

// The child elements of one parent that share a name, in document order.
using Run_t = std::vector<const TiXmlElement*>;

// From this branch index on, a query takes the element from its run instead of walking the
// siblings before it; below it a walk costs less than making the run would.
constexpr int kRunFrom = 4;

}  // namespace

class XmlDocImpl_t {
 public:
  void LoadFile(const char* pszFile);
  void Parse(const char* pszData);
  bool IsValid() const { return m_ptrDoc != nullptr; }
  bool GetStr(const char* pszQuery, const char*& pszVal) const;
  bool GetInt(const char* pszQuery, int& nVal) const;

 private:
  const TiXmlElement* FindElem(StrTok_t& Tok, std::string_view& strLeafReq) const;
  int GetNumElems(const TiXmlElement* pElem, const char* pszLabel) const;
  const Run_t& GetRun(const TiXmlElement* pFirst) const;

  std::unique_ptr<TiXmlDocument> m_ptrDoc;
  // The runs made so far (see GetRun). Nothing changes the document after loading, so a run
  // never goes stale.
  mutable std::vector<std::unique_ptr<Run_t>> m_vRuns;
};

// The run of pFirst, which is the first child element of its parent with its name: long lists of
// siblings are walked once, by the first query that needs them, and then indexed by position.
// The element's user data leads to its run, so finding one takes no lookup of its own. The
// document belongs to this object alone and nothing else sets user data on it.
const Run_t& XmlDocImpl_t::GetRun(const TiXmlElement* pFirst) const {
  if (const void* pRun = pFirst->GetUserData()) return *static_cast<const Run_t*>(pRun);
  std::unique_ptr<Run_t> ptrRun(new Run_t);
  const std::string& strName = pFirst->ValueStr();
  for (const TiXmlElement* p = pFirst; p; p = FirstNamed(p->NextSibling(), strName))
    ptrRun->push_back(p);
  m_vRuns.push_back(std::move(ptrRun));
  const_cast<TiXmlElement*>(pFirst)->SetUserData(m_vRuns.back().get());
  return *m_vRuns.back();
}

void XmlDocImpl_t::LoadFile(const char* pszFile) {
  ZT_CHECK_RET(pszFile);
  std::unique_ptr<TiXmlDocument> ptrDoc(new TiXmlDocument);
  ZT_CHECK_RET(ptrDoc->LoadFile(pszFile));
  RefuseRootless(*ptrDoc);
  ZT_CHECK_RET(!ptrDoc->Error());
  m_ptrDoc = std::move(ptrDoc);
}

void XmlDocImpl_t::Parse(const char* pszData) {
  ZT_CHECK_RET(pszData);
  // TinyXML turns CR LF and lone CR into LF only when it reads a file: without the same here,
  // a document in memory would keep them in attribute values and CDATA.
  std::string strLf;
  if (std::strchr(pszData, '\r')) {
    strLf.reserve(std::strlen(pszData));
    for (const char* p = pszData; *p; ++p) {
      if (*p != '\r') {
        strLf += *p;
      } else {
        strLf += '\n';
        if (p[1] == '\n') ++p;
      }
    }
    pszData = strLf.c_str();
  }
  std::unique_ptr<TiXmlDocument> ptrDoc(new TiXmlDocument);
  ptrDoc->Parse(pszData, nullptr, TIXML_DEFAULT_ENCODING);
  RefuseRootless(*ptrDoc);
  ZT_CHECK_RET(!ptrDoc->Error());
  m_ptrDoc = std::move(ptrDoc);
}

// Walks the path that Tok splits. A leaf segment ends it: strLeafReq becomes that segment, a
// view of Tok's current token (no copy), valid until Tok moves on.
const TiXmlElement* XmlDocImpl_t::FindElem(StrTok_t& Tok, std::string_view& strLeafReq) const {
  const TiXmlElement* pElem = nullptr;
  while (const char* pszSeg = Tok.GetNextTok()) {
    const char* pszNameEnd = NameEnd(pszSeg);
    const char* pszBch = *pszNameEnd ? pszNameEnd : nullptr;
    const std::string_view svName(pszSeg, pszNameEnd - pszSeg);
    if (pszSeg[0] == '@' || pszSeg[0] == '#') {
      ZT_CHECK_RETV(!pszBch, 0);
      ZT_CHECK_RETV(pElem, 0);
      strLeafReq = svName;  // the whole segment: it holds no "^"
      return pElem;
    }
    int nBch = 0;
    if (pszBch) {
      ZT_CHECK_RETV(pElem, 0);  // the top level takes no branch index
      nBch = ReadInt(pszBch + 1);
    }
    const TiXmlNode* pParent = pElem;
    if (!pParent) pParent = m_ptrDoc.get();
    if (!pParent) return nullptr;  // no document
    pElem = FirstNamed(pParent->FirstChild(), svName);
    if (!pElem) return nullptr;
    if (nBch >= kRunFrom) {
      const Run_t& vRun = GetRun(pElem);
      if (static_cast<std::size_t>(nBch) >= vRun.size()) return nullptr;
      pElem = vRun[nBch];
      continue;
    }
    for (; nBch > 0; --nBch) {
      pElem = FirstNamed(pElem->NextSibling(), svName);
      if (!pElem) return nullptr;
    }
  }
  return pElem;
}

int XmlDocImpl_t::GetNumElems(const TiXmlElement* pElem, const char* pszLabel) const {
  ZT_CHECK(pElem && pszLabel);
  if (!pElem || !pszLabel) return 0;
  const TiXmlElement* pFirst = FirstNamed(pElem->FirstChild(), pszLabel);
  if (!pFirst) return 0;
  // A count fits an int: a run longer than INT_MAX would take far more memory than there is.
  return static_cast<int>(GetRun(pFirst).size());
}

bool XmlDocImpl_t::GetStr(const char* pszQuery, const char*& pszVal) const {
  ZT_CHECK_RETV(pszQuery, false);
  StrTok_t Tok(pszQuery, "/", '"');
  std::string_view strLeafReq;
  const TiXmlElement* pElem = FindElem(Tok, strLeafReq);
  if (!pElem) return false;
  const char* pszFound = nullptr;
  if (strLeafReq.empty()) {
    pszFound = pElem->GetText();
  } else if (strLeafReq[0] == '#') {
    ZT_CHECK_FAIL("Not implemented / required!");
    return false;
  } else {
    ZT_CHECK_RETV(strLeafReq.size() > 1, false);
    pszFound = FindAttr(pElem, strLeafReq.substr(1));
  }
  if (!pszFound) return false;
  pszVal = pszFound;
  return true;
}

bool XmlDocImpl_t::GetInt(const char* pszQuery, int& nVal) const {
  ZT_CHECK_RETV(pszQuery, false);
  StrTok_t Tok(pszQuery, "/", '"');
  std::string_view strLeafReq;
  const TiXmlElement* pElem = FindElem(Tok, strLeafReq);
  if (!pElem) return false;
  const char* pszFound = nullptr;
  if (strLeafReq.empty()) {
    pszFound = pElem->GetText();
  } else {
    ZT_CHECK_RETV(strLeafReq.size() > 1, false);
    if (strLeafReq[0] == '#') {
      nVal = GetNumElems(pElem, strLeafReq.data() + 1);  // the token's terminator ends it
      return true;
    }
    pszFound = FindAttr(pElem, strLeafReq.substr(1));
  }
  if (!pszFound) return false;
  nVal = ReadInt(pszFound);
  return true;
}

XmlDoc_t::XmlDoc_t(const char* pszFile) : m_pImpl(new XmlDocImpl_t) {
  ZT_CHECK_IMPL();
  m_pImpl->LoadFile(pszFile);
}

XmlDoc_t::XmlDoc_t(const char* pszData, bool /*bFromMem*/) : m_pImpl(new XmlDocImpl_t) {
  ZT_CHECK_IMPL();
  m_pImpl->Parse(pszData);
}

XmlDoc_t::~XmlDoc_t() { delete m_pImpl; }

XmlDoc_t::XmlDoc_t(XmlDoc_t&& Other) noexcept : m_pImpl(Other.m_pImpl) {
  Other.m_pImpl = nullptr;
}

XmlDoc_t& XmlDoc_t::operator=(XmlDoc_t&& Other) noexcept {
  if (this != &Other) {
    delete m_pImpl;
    m_pImpl = Other.m_pImpl;
    Other.m_pImpl = nullptr;
  }
  return *this;
}

bool XmlDoc_t::IsValid() const {
  if (!m_pImpl) return false;  // moved from
  return m_pImpl->IsValid();
}

bool XmlDoc_t::GetStr(const char* pszQuery, const char*& pszVal) const {
  ZT_CHECK_IMPL_RET(false);
  return m_pImpl->GetStr(pszQuery, pszVal);
}

bool XmlDoc_t::GetInt(const char* pszQuery, int& nVal) const {
  ZT_CHECK_IMPL_RET(false);
  return m_pImpl->GetInt(pszQuery, nVal);
}

}  // namespace zt::ut
