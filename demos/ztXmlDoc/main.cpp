// SPDX-License-Identifier: Zlib
// Loads test.xml from the current directory and prints the answers to six fixed queries; a line
// is printed only when its query succeeds. Ignores its own command line.
#include <cstdio>

#include "sys/ztassert.h"
#include "ut/ztxmldoc.h"

int main() {
  zt::ut::XmlDoc_t Doc("test.xml");
  ZT_CHECK_MSG(Doc.IsValid(), "Couldn't load the XML document!");

  const char* pszVal = nullptr;
  int nVal = 0;

  pszVal = nullptr;
  if (Doc.GetStr("folder/@name", pszVal))
    std::printf("name of the first folder : '%s'\n", pszVal);
  nVal = 0;
  if (Doc.GetInt("folder/#file", nVal))
    std::printf("number of files in the first folder : %d\n", nVal);
  pszVal = nullptr;
  if (Doc.GetStr("folder/file/@name", pszVal))
    std::printf("name of the first file : '%s'\n", pszVal);
  pszVal = nullptr;
  if (Doc.GetStr("folder/file^1", pszVal))
    std::printf("content of the second file : '%s'\n", pszVal);
  nVal = 0;
  if (Doc.GetInt("folder/file^1/@size", nVal))
    std::printf("size of the second file : %d\n", nVal);
  nVal = 0;
  if (Doc.GetInt("folder/file^1/#tag", nVal))
    std::printf("number of tags for the second file : %d\n", nVal);
  return 0;
}
