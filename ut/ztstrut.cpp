#include "ut/ztstrut.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <functional>
#include <map>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "sys/ztassert.h"

namespace zt::ut {

namespace {

char NarrowUnit(wchar_t wc) {
  return static_cast<char>(static_cast<unsigned char>(static_cast<std::uint32_t>(wc) & 0xFFu));
}

wchar_t WidenUnit(char c) { return static_cast<wchar_t>(static_cast<signed char>(c)); }

}  // namespace

// ---- conversion ----------------------------------------------------------------------------

void WStrToStr(const wchar_t* pwszWStr, char* pszStr) {
  ZT_CHECK_RET(pwszWStr && pszStr);
  // Runs to the wide terminator: a unit like U+0100 narrows to an embedded NUL, not an end.
  for (std::size_t i = 0;; ++i) {
    pszStr[i] = NarrowUnit(pwszWStr[i]);
    if (pwszWStr[i] == 0) break;
  }
}

void StrToWStr(const char* pszStr, wchar_t* pwszWStr) {
  ZT_CHECK_RET(pszStr && pwszWStr);
  for (std::size_t i = 0;; ++i) {
    pwszWStr[i] = WidenUnit(pszStr[i]);
    if (pszStr[i] == 0) break;
  }
}

char* IntToStr(int nVal, char* pszStr) {
  ZT_CHECK(pszStr);
  if (!pszStr) return nullptr;
  // Through unsigned, so that the smallest int has a magnitude too.
  unsigned uMag = nVal < 0 ? 0u - static_cast<unsigned>(nVal) : static_cast<unsigned>(nVal);
  char szRev[10];
  int nDigits = 0;
  do {
    szRev[nDigits++] = static_cast<char>('0' + uMag % 10u);
    uMag /= 10u;
  } while (uMag != 0);
  char* p = pszStr;
  if (nVal < 0) *p++ = '-';
  while (nDigits > 0) *p++ = szRev[--nDigits];
  *p = '\0';
  return pszStr;
}

// ---- holders -------------------------------------------------------------------------------

Str_t::Str_t(const char* pszStr) : m_pszStr(nullptr) {
  ZT_CHECK_RET(pszStr);
  const std::size_t uLen = std::strlen(pszStr);
  m_pszStr = new char[uLen + 1];
  std::memcpy(m_pszStr, pszStr, uLen + 1);
}

Str_t::Str_t(const wchar_t* pwszWStr) : m_pszStr(nullptr) {
  ZT_CHECK_RET(pwszWStr);
  m_pszStr = new char[std::wcslen(pwszWStr) + 1];
  WStrToStr(pwszWStr, m_pszStr);
}

Str_t::~Str_t() { delete[] m_pszStr; }

WStr_t::WStr_t(const wchar_t* pwszWStr) : m_pwszStr(nullptr) {
  ZT_CHECK_RET(pwszWStr);
  const std::size_t uLen = std::wcslen(pwszWStr);
  m_pwszStr = new wchar_t[uLen + 1];
  std::wmemcpy(m_pwszStr, pwszWStr, uLen + 1);
}

WStr_t::WStr_t(const char* pszStr) : m_pwszStr(nullptr) {
  ZT_CHECK_RET(pszStr);
  m_pwszStr = new wchar_t[std::strlen(pszStr) + 1];
  StrToWStr(pszStr, m_pwszStr);
}

WStr_t::~WStr_t() { delete[] m_pwszStr; }

// ---- tokenizer -----------------------------------------------------------------------------

namespace {

// The tokenizer's growable token buffer: a token and its terminator. Short tokens (path
// segments, words) fit the inline part, so a tokenizer needs no heap block for them; a longer
// one grows the buffer, which is then reused for every later token.
class TokBuf_t {
 public:
  void Assign(const char* pBegin, std::size_t uLen) {
    if (uLen + 1 > m_uCap) Grow(uLen + 1);
    if (uLen <= 16 && uLen >= 8) {
      // Path segments and words: two overlapping word copies instead of a call.
      std::memcpy(m_pData, pBegin, 8);
      std::memcpy(m_pData + uLen - 8, pBegin + uLen - 8, 8);
    } else {
      std::memcpy(m_pData, pBegin, uLen);
    }
    m_pData[uLen] = '\0';
    m_uSize = uLen + 1;
  }
  bool empty() const { return m_uSize == 0; }
  const char* data() const { return m_pData; }

 private:
  void Grow(std::size_t uNeed) {
    const std::size_t uCap = std::max(uNeed, 2 * m_uCap);
    m_vHeap.resize(uCap);
    m_pData = m_vHeap.data();
    m_uCap = uCap;
  }

  char m_szInline[48];
  std::vector<char> m_vHeap;
  char* m_pData = m_szInline;
  std::size_t m_uCap = sizeof m_szInline;
  std::size_t m_uSize = 0;
};

}  // namespace

class StrTokImpl_t {
 public:
  // A tokenizer often lives for one short loop (an XML query makes one per call): the block of
  // the last one destroyed is kept for the next, so that steady use allocates nothing. One
  // spare block for all threads, taken and given back atomically; it is never freed, so it
  // stays reachable until the process ends.
  static void* operator new(std::size_t uSize) {
    if (void* p = s_pSpare.exchange(nullptr, std::memory_order_acquire)) return p;
    if (void* p = std::malloc(uSize)) return p;
    throw std::bad_alloc();
  }
  static void operator delete(void* p) {
    void* pNone = nullptr;
    if (p && !s_pSpare.compare_exchange_strong(pNone, p, std::memory_order_release)) std::free(p);
  }

  StrTokImpl_t(const char* pszText, const char* pszSprs, char cQuote)
      : m_pszText(pszText),
        m_pszSprs(pszSprs),
        m_cQuote(cQuote),
        m_uLen(pszText ? std::strlen(pszText) : 0),
        m_uPos(0) {
    if (pszSprs) {
      // Most sets are one character (" " for command lines, "/" for paths): a plain compare,
      // and no table to build.
      if (pszSprs[0] && !pszSprs[1]) {
        m_cOneSpr = pszSprs[0];
      } else {
        for (const char* p = pszSprs; *p; ++p) {
          const unsigned char c = static_cast<unsigned char>(*p);
          m_auSprBits[c >> 6] |= std::uint64_t{1} << (c & 63u);
        }
      }
    }
  }

  const char* GetNextTok();

 private:
  // The terminator is never in the set: it ends a token by the end-of-text test instead.
  bool IsSpr(char c) const {
    if (m_cOneSpr) return c == m_cOneSpr;
    const unsigned char u = static_cast<unsigned char>(c);
    return (m_auSprBits[u >> 6] >> (u & 63u)) & 1u;
  }
  const char* TakeTok(const char* pBegin, std::size_t uLen) {
    m_Tok.Assign(pBegin, uLen);
    ZT_CHECK(!m_Tok.empty());
    return m_Tok.data();
  }

  const char* m_pszText;
  const char* m_pszSprs;
  char m_cQuote;
  std::size_t m_uLen;
  std::size_t m_uPos;
  // The current token and its terminator.
  TokBuf_t m_Tok;
  // The separator set as a 256-bit table, built once, and its only character when it has one.
  std::uint64_t m_auSprBits[4] = {};
  char m_cOneSpr = '\0';

  static std::atomic<void*> s_pSpare;
};

std::atomic<void*> StrTokImpl_t::s_pSpare{nullptr};

const char* StrTokImpl_t::GetNextTok() {
  // Without a separator set there is nothing to split on: no tokens at all.
  if (!m_pszSprs || m_uPos >= m_uLen) return nullptr;
  const char* const pEnd = m_pszText + m_uLen;
  const char* pStart = m_pszText + m_uPos;
  const char cOneSpr = m_cOneSpr;
  if (cOneSpr) {
    while (pStart < pEnd && *pStart == cOneSpr) ++pStart;
  } else {
    while (pStart < pEnd && IsSpr(*pStart)) ++pStart;
  }
  if (pStart == pEnd) {
    // Only separators were left: no trailing empty token (see the header).
    m_uPos = m_uLen;
    return nullptr;
  }
  const char* pTokEnd;
  if (*pStart == m_cQuote) {
    ++pStart;
    pTokEnd = static_cast<const char*>(std::memchr(pStart, m_cQuote, pEnd - pStart));
  } else {
    pTokEnd = pStart + 1;
    if (cOneSpr) {
      while (pTokEnd < pEnd && *pTokEnd != cOneSpr) ++pTokEnd;
    } else {
      while (pTokEnd < pEnd && !IsSpr(*pTokEnd)) ++pTokEnd;
    }
  }
  if (!pTokEnd) {
    // An unclosed quote: the rest of the text.
    m_uPos = m_uLen;
    return TakeTok(pStart, pEnd - pStart);
  }
  // The separator, closing quote or terminator at pTokEnd goes with the token.
  m_uPos = (pTokEnd - m_pszText) + 1;
  return TakeTok(pStart, pTokEnd - pStart);
}

StrTok_t::StrTok_t(const char* pszText, const char* pszSprs, char cQuote)
    : m_pImpl(new StrTokImpl_t(pszText, pszSprs, cQuote)) {
  ZT_CHECK_IMPL();
  ZT_CHECK_RET(pszText && pszSprs);
}

StrTok_t::~StrTok_t() { delete m_pImpl; }

StrTok_t::StrTok_t(StrTok_t&& Other) noexcept : m_pImpl(Other.m_pImpl) {
  Other.m_pImpl = nullptr;
}

StrTok_t& StrTok_t::operator=(StrTok_t&& Other) noexcept {
  if (this != &Other) {
    delete m_pImpl;
    m_pImpl = Other.m_pImpl;
    Other.m_pImpl = nullptr;
  }
  return *this;
}

bool StrTok_t::IsValid() const { return m_pImpl != nullptr; }

const char* StrTok_t::GetNextTok() {
  ZT_CHECK_IMPL_RET(nullptr);
  return m_pImpl->GetNextTok();
}

// ---- command-line parser -------------------------------------------------------------------

class CmdLnImpl_t {
 public:
  void SplitCmdLn(const char* pszCmdLn);
  void TakeArgs(int argc, const char* const* argv);

  const char* GetKeyVal(const char* pszKey) const;
  int GetNumToks() const { return static_cast<int>(m_vToks.size()); }
  const char* GetTok(int nIdx) const;
  int FindTok(const char* pszTok) const;

 private:
  void MapKeys();

  std::vector<std::string> m_vToks;
  // Key name (without its dash) -> index of its value token.
  std::map<std::string, int, std::less<>> m_mKeys;
};

void CmdLnImpl_t::SplitCmdLn(const char* pszCmdLn) {
  ZT_CHECK_RET(pszCmdLn);
  StrTok_t Tok(pszCmdLn, " ", '"');
  while (const char* pszTok = Tok.GetNextTok()) m_vToks.emplace_back(pszTok);
  MapKeys();
}

void CmdLnImpl_t::TakeArgs(int argc, const char* const* argv) {
  ZT_CHECK_RET(argc > 0 && argv);
  for (int i = 0; i < argc; ++i) {
    ZT_CHECK(argv[i]);
    // A null entry is where a vector ends (argv[argc] is null); what lies beyond it is not ours.
    if (!argv[i]) break;
    m_vToks.emplace_back(argv[i]);
  }
  MapKeys();
}

void CmdLnImpl_t::MapKeys() {
  std::string strPending;
  for (int i = 0; i < GetNumToks(); ++i) {
    const std::string& strTok = m_vToks[i];
    if (strTok.size() > 1 && strTok[0] == '-') {
      strPending.assign(strTok, 1);  // a key without a value before it is a switch
    } else if (!strPending.empty()) {
      m_mKeys.emplace(strPending, i);  // keeps an earlier entry of the same key
      strPending.clear();
    }
  }
}

const char* CmdLnImpl_t::GetKeyVal(const char* pszKey) const {
  ZT_CHECK_RETV(pszKey, 0);
  const auto it = m_mKeys.find(std::string_view(pszKey));
  return it == m_mKeys.end() ? nullptr : m_vToks[it->second].c_str();
}

const char* CmdLnImpl_t::GetTok(int nIdx) const {
  ZT_CHECK_RETV(nIdx >= 0 && nIdx < GetNumToks(), 0);
  return m_vToks[nIdx].c_str();
}

int CmdLnImpl_t::FindTok(const char* pszTok) const {
  ZT_CHECK_RETV(pszTok, -1);
  for (int i = 0; i < GetNumToks(); ++i) {
    if (m_vToks[i] == pszTok) return i;
  }
  return -1;
}

CmdLn_t::CmdLn_t(const char* pszCmdLn) : m_pImpl(new CmdLnImpl_t) {
  ZT_CHECK_IMPL();
  m_pImpl->SplitCmdLn(pszCmdLn);
}

CmdLn_t::CmdLn_t(int argc, const char* const* argv) : m_pImpl(new CmdLnImpl_t) {
  ZT_CHECK_IMPL();
  m_pImpl->TakeArgs(argc, argv);
}

CmdLn_t::~CmdLn_t() { delete m_pImpl; }

CmdLn_t::CmdLn_t(CmdLn_t&& Other) noexcept : m_pImpl(Other.m_pImpl) {
  Other.m_pImpl = nullptr;
}

CmdLn_t& CmdLn_t::operator=(CmdLn_t&& Other) noexcept {
  if (this != &Other) {
    delete m_pImpl;
    m_pImpl = Other.m_pImpl;
    Other.m_pImpl = nullptr;
  }
  return *this;
}

bool CmdLn_t::IsValid() const { return m_pImpl != nullptr; }

const char* CmdLn_t::GetKeyVal(const char* pszKey) const {
  ZT_CHECK_IMPL_RET(nullptr);
  return m_pImpl->GetKeyVal(pszKey);
}

int CmdLn_t::GetNumToks() const {
  ZT_CHECK_IMPL_RET(0);
  return m_pImpl->GetNumToks();
}

const char* CmdLn_t::GetTok(int nIdx) const {
  ZT_CHECK_IMPL_RET(nullptr);
  return m_pImpl->GetTok(nIdx);
}

int CmdLn_t::FindTok(const char* pszTok) const {
  ZT_CHECK_IMPL_RET(-1);
  return m_pImpl->FindTok(pszTok);
}

}  // namespace zt::ut
