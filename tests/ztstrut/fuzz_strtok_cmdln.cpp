// SPDX-License-Identifier: Zlib
// Random texts through the tokenizer (random separator set and quote character) and the
// command-line parser (both constructors). Input layout: quote byte, separator count n (mod 8),
// n separator bytes, then the text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ut/ztstrut.h"

namespace {

void Require(bool bHeld) {
  if (!bHeld) std::abort();
}

std::vector<std::string> Split(const char* pszText, const char* pszSprs, char cQuote) {
  zt::ut::StrTok_t Tok(pszText, pszSprs, cQuote);
  std::vector<std::string> vToks;
  const std::size_t uLen = std::strlen(pszText);
  while (const char* pszTok = Tok.GetNextTok()) {
    // A token is a piece of the text, and the text cannot give more tokens than it has bytes.
    Require(std::strstr(pszText, pszTok) != nullptr);
    vToks.emplace_back(pszTok);
    Require(vToks.size() <= uLen);
  }
  Require(Tok.GetNextTok() == nullptr);
  return vToks;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t uSize) {
  if (uSize < 2) return 0;
  const char cQuote = static_cast<char>(pData[0]);
  const std::size_t uSprs = std::min<std::size_t>(pData[1] % 8, uSize - 2);
  const std::string strSprs(reinterpret_cast<const char*>(pData) + 2, uSprs);
  const std::string strText(reinterpret_cast<const char*>(pData) + 2 + uSprs, uSize - 2 - uSprs);

  Split(strText.c_str(), strSprs.c_str(), cQuote);

  const std::vector<std::string> vToks = Split(strText.c_str(), " ", '"');
  zt::ut::CmdLn_t CmdLn(strText.c_str());
  Require(CmdLn.GetNumToks() == static_cast<int>(vToks.size()));
  std::vector<const char*> vArgv;
  for (int i = 0; i < CmdLn.GetNumToks(); ++i) {
    const char* pszTok = CmdLn.GetTok(i);
    Require(pszTok && vToks[i] == pszTok);
    Require(CmdLn.FindTok(pszTok) >= 0 && CmdLn.FindTok(pszTok) <= i);
    if (pszTok[0] == '-' && pszTok[1]) {
      // A key's value, when it has one, is the very next token.
      const char* pszVal = CmdLn.GetKeyVal(pszTok + 1);
      Require(!pszVal || CmdLn.FindTok(pszTok) + 1 < CmdLn.GetNumToks());
    }
    vArgv.push_back(pszTok);
  }
  Require(CmdLn.GetTok(CmdLn.GetNumToks()) == nullptr);

  // The same tokens as an argument vector give the same keys.
  if (!vArgv.empty()) {
    zt::ut::CmdLn_t FromArgv(static_cast<int>(vArgv.size()), vArgv.data());
    Require(FromArgv.GetNumToks() == CmdLn.GetNumToks());
    for (const char* pszTok : vArgv) {
      if (pszTok[0] != '-' || !pszTok[1]) continue;
      const char* pszA = CmdLn.GetKeyVal(pszTok + 1);
      const char* pszB = FromArgv.GetKeyVal(pszTok + 1);
      Require((!pszA && !pszB) || (pszA && pszB && std::strcmp(pszA, pszB) == 0));
    }
  }
  return 0;
}
