// SPDX-License-Identifier: Zlib
// Shows the string utilities on fixed samples: the four holder variants, the tokenizer and the
// command-line parser. Ignores its own command line.
#include <cstdio>
#include <cstring>

#include "ut/ztstrut.h"

// Passes literals through each utility and prints what comes back, so the output can be checked by
// eye.
int main() {
  using namespace zt::ut;

  std::printf("MISC STRING OPERATIONS:\n");
  Str_t Str1("String 1 - copied");
  std::printf("%s\n", Str1.Get());
  Str_t Str2(L"String 2 - converted from a wide-character string");
  std::printf("%s\n", Str2.Get());
  WStr_t WStr1(L"Wide String 1 - copied");
  // %S makes the narrow printf take a wide string; %s would read it as bytes.
  std::printf("%S\n", WStr1.Get());
  WStr_t WStr2("Wide String 2 - converted from a single-byte string");
  std::printf("%S\n", WStr2.Get());

  char szText[64];
  std::strcpy(szText, "one, two, \"t h r e e\"");
  std::printf("STRING TOKENIZER: %s\n", szText);
  // Blank and comma separate tokens, while the quote character keeps "t h r e e" together as one.
  StrTok_t Tok(szText, " ,", '"');
  while (const char* pszTok = Tok.GetNextTok()) std::printf("token: %s\n", pszTok);

  std::printf("COMMAND LINE PARSER\n");
  CmdLn_t CmdLn("foo -key1 value1 -switch -key2 \"complex value2\"");
  for (int i = 0; i < CmdLn.GetNumToks(); ++i) std::printf("token[%d] : %s\n", i, CmdLn.GetTok(i));
  // Keys are looked up without the dash, unlike the switch below; key3 is absent on purpose, to
  // show the null result.
  const struct {
    const char* pszKey;
    const char* pszFmt;
  } aKeys[] = {{"key1", "key1: %s\n"}, {"key2", "key2: %s\n"}, {"key3", "key3: %s\n"}};
  for (const auto& Key : aKeys) {
    const char* pszVal = CmdLn.GetKeyVal(Key.pszKey);
    std::printf(Key.pszFmt, pszVal ? pszVal : "<not found>");
  }
  // Index 0 is a valid position, hence the test against >= 0.
  std::printf("-switch: %s\n", CmdLn.FindTok("-switch") >= 0 ? "true" : "false");
  return 0;
}
