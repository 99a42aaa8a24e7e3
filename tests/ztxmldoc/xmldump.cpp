// Loads the XML file named first and prints, for each query after it, the bytes GetStr answers
// in hexadecimal on a line of their own, or "-" when it answers false: for comparisons with
// other XML tools that must not depend on how a console shows those bytes.
#include <cstdio>

#include "ut/ztxmldoc.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: xmldump file.xml query...\n");
    return 2;
  }
  zt::ut::XmlDoc_t Doc(argv[1]);
  if (!Doc.IsValid()) {
    std::printf("invalid\n");
    return 1;
  }
  for (int i = 2; i < argc; ++i) {
    const char* pszVal = nullptr;
    if (!Doc.GetStr(argv[i], pszVal)) {
      std::printf("-\n");
      continue;
    }
    for (const char* p = pszVal; *p; ++p) std::printf("%02x", static_cast<unsigned char>(*p));
    std::printf("\n");
  }
  return 0;
}
