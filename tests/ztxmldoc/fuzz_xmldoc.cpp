// SPDX-License-Identifier: Zlib
// Random documents and random queries through the memory constructor. Input layout: the
// document, then after the first NUL byte queries separated by newlines. Every document is
// also queried with a fixed set of paths, so that plain document mutations reach the walker, and
// the same document read from a file answers those the same way.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzzfile.h"
#include "ut/ztxmldoc.h"

namespace {

const char* const kFixedQueries[] = {
    "a", "a/@b", "a/#b", "a/b^1", "a/b^1/@c", "a/b^-1/#c", "folder/file^99999999",
    "//a//b//", "\"a\"/\"b^2\"/@", "a/#", "@x", "a^1", "a/@x^1", "a/b/c/d/e/f",
    // Indexes that take the sibling lists rather than a walk.
    "a/b^4", "a/b^9/@c", "a/b^5/b^6/#b", "a/b^2147483647",
};

// Both documents give the same answers to pszQuery.
void Compare(const zt::ut::XmlDoc_t& A, const zt::ut::XmlDoc_t& B, const char* pszQuery) {
  const char* pszA = nullptr;
  const char* pszB = nullptr;
  if (A.GetStr(pszQuery, pszA) != B.GetStr(pszQuery, pszB)) std::abort();
  if (pszA && std::strcmp(pszA, pszB) != 0) std::abort();
  int nA = 0, nB = 0;
  if (A.GetInt(pszQuery, nA) != B.GetInt(pszQuery, nB) || nA != nB) std::abort();
}

void Query(const zt::ut::XmlDoc_t& Doc, const char* pszQuery) {
  const char* pszVal = nullptr;
  if (Doc.GetStr(pszQuery, pszVal)) {
    if (!pszVal) std::abort();
    volatile std::size_t uLen = std::strlen(pszVal);  // the text must be readable
    (void)uLen;
  } else if (pszVal) {
    std::abort();  // output written although the query failed
  }
  int nVal = 0x5A5A5A5A;
  if (!Doc.GetInt(pszQuery, nVal) && nVal != 0x5A5A5A5A) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t uSize) {
  // The document in a buffer of its exact size, so that any read past its end is caught.
  const char* pBytes = reinterpret_cast<const char*>(pData);
  const char* pNul = static_cast<const char*>(std::memchr(pBytes, 0, uSize));
  const std::size_t uDocLen = pNul ? static_cast<std::size_t>(pNul - pBytes) : uSize;
  char* pszDoc = new char[uDocLen + 1];
  std::memcpy(pszDoc, pBytes, uDocLen);
  pszDoc[uDocLen] = '\0';

  {
    zt::ut::XmlDoc_t Doc(pszDoc, true);
    delete[] pszDoc;  // the document keeps its own copy of everything
    for (const char* pszQuery : kFixedQueries) Query(Doc, pszQuery);
    if (const char* pszFile = zt::test::FuzzFile(pBytes, uDocLen)) {
      const zt::ut::XmlDoc_t FromFile(pszFile);
      if (FromFile.IsValid() != Doc.IsValid()) std::abort();
      for (const char* pszQuery : kFixedQueries) Compare(Doc, FromFile, pszQuery);
    }
    if (pNul) {
      std::string strQueries(pNul + 1, uSize - uDocLen - 1);
      std::size_t uStart = 0;
      while (uStart <= strQueries.size()) {
        std::size_t uEnd = strQueries.find('\n', uStart);
        if (uEnd == std::string::npos) uEnd = strQueries.size();
        Query(Doc, strQueries.substr(uStart, uEnd - uStart).c_str());
        uStart = uEnd + 1;
      }
    }
  }
  return 0;
}
