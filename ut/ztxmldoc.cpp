#include "ut/ztxmldoc.h"

#include <climits>
#include <memory>
#include <string>
#include <string_view>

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

// The first "^" of a segment (or null) and the segment's length, in one pass over it.
const char* FindBch(const char* pszSeg, std::size_t& uLen) {
  const char* pszBch = nullptr;
  const char* p = pszSeg;
  for (; *p; ++p) {
    if (*p == '^' && !pszBch) pszBch = p;
  }
  uLen = p - pszSeg;
  return pszBch;
}

// A document without any element (only a declaration, a comment, a document type) holds
// nothing a query could reach: it counts as a parse error, reported by the ordinary check.
void RefuseRootless(TiXmlDocument& Doc) {
  if (!Doc.Error() && !Doc.RootElement())
    Doc.SetError(TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
}

}  // namespace

class XmlDocImpl_t {
 public:
  void LoadFile(const char* pszFile);
  void Parse(const char* pszData);
  bool IsValid() const { return m_ptrDoc != nullptr; }
  bool GetStr(const char* pszQuery, const char*& pszVal) const;
  bool GetInt(const char* pszQuery, int& nVal) const;

 private:
  const TiXmlElement* FindElem(const char* pszQuery, std::string& strLeafReq) const;
  static int GetNumElems(const TiXmlElement* pElem, const char* pszLabel);

  std::unique_ptr<TiXmlDocument> m_ptrDoc;
};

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
  std::unique_ptr<TiXmlDocument> ptrDoc(new TiXmlDocument);
  ptrDoc->Parse(pszData, nullptr, TIXML_DEFAULT_ENCODING);
  RefuseRootless(*ptrDoc);
  ZT_CHECK_RET(!ptrDoc->Error());
  m_ptrDoc = std::move(ptrDoc);
}

const TiXmlElement* XmlDocImpl_t::FindElem(const char* pszQuery, std::string& strLeafReq) const {
  ZT_CHECK(pszQuery);
  const TiXmlElement* pElem = nullptr;
  StrTok_t Tok(pszQuery, "/", '"');
  while (const char* pszSeg = Tok.GetNextTok()) {
    std::size_t uSegLen;
    const char* pszBch = FindBch(pszSeg, uSegLen);
    if (pszSeg[0] == '@' || pszSeg[0] == '#') {
      ZT_CHECK_RETV(!pszBch, 0);
      ZT_CHECK_RETV(pElem, 0);
      strLeafReq.assign(pszSeg, uSegLen);
      return pElem;
    }
    int nBch = 0;
    std::string_view svName(pszSeg, uSegLen);
    if (pszBch) {
      ZT_CHECK_RETV(pElem, 0);  // the top level takes no branch index
      nBch = ReadInt(pszBch + 1);
      svName = svName.substr(0, pszBch - pszSeg);
    }
    const TiXmlNode* pParent = pElem;
    if (!pParent) pParent = m_ptrDoc.get();
    if (!pParent) return nullptr;  // no document
    pElem = FirstNamed(pParent->FirstChild(), svName);
    if (!pElem) return nullptr;
    for (; nBch > 0; --nBch) {
      pElem = FirstNamed(pElem->NextSibling(), svName);
      if (!pElem) return nullptr;
    }
  }
  return pElem;
}

int XmlDocImpl_t::GetNumElems(const TiXmlElement* pElem, const char* pszLabel) {
  ZT_CHECK(pElem && pszLabel);
  if (!pElem || !pszLabel) return 0;
  int nElems = 0;
  for (const TiXmlElement* p = FirstNamed(pElem->FirstChild(), pszLabel); p;
       p = FirstNamed(p->NextSibling(), pszLabel)) {
    ++nElems;
  }
  return nElems;
}

bool XmlDocImpl_t::GetStr(const char* pszQuery, const char*& pszVal) const {
  ZT_CHECK_RETV(pszQuery, false);
  std::string strLeafReq;
  const TiXmlElement* pElem = FindElem(pszQuery, strLeafReq);
  if (!pElem) return false;
  const char* pszFound = nullptr;
  if (strLeafReq.empty()) {
    pszFound = pElem->GetText();
  } else if (strLeafReq[0] == '#') {
    ZT_CHECK_FAIL("Not implemented / required!");
    return false;
  } else {
    ZT_CHECK_RETV(strLeafReq.size() > 1, false);
    pszFound = pElem->Attribute(strLeafReq.c_str() + 1);
  }
  if (!pszFound) return false;
  pszVal = pszFound;
  return true;
}

bool XmlDocImpl_t::GetInt(const char* pszQuery, int& nVal) const {
  ZT_CHECK_RETV(pszQuery, false);
  std::string strLeafReq;
  const TiXmlElement* pElem = FindElem(pszQuery, strLeafReq);
  if (!pElem) return false;
  const char* pszFound = nullptr;
  if (strLeafReq.empty()) {
    pszFound = pElem->GetText();
  } else {
    ZT_CHECK_RETV(strLeafReq.size() > 1, false);
    if (strLeafReq[0] == '#') {
      nVal = GetNumElems(pElem, strLeafReq.c_str() + 1);
      return true;
    }
    pszFound = pElem->Attribute(strLeafReq.c_str() + 1);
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
