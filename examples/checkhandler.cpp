#include <cstdio>

#include "sys/ztassert.h"
#include "ut/ztxmldoc.h"

void PrintCheck(const char* pszExp, const char* pszFile, int nLine, const char* pszFunc) {
  std::fprintf(stderr, "check failed: %s (%s:%d, %s)\n", pszExp, pszFile, nLine, pszFunc);
}

int main() {
  zt::sys::SetCheckHandler(&PrintCheck);  // returns the previous one; null restores the default
  zt::ut::XmlDoc_t Doc("missing.xml");    // reported, and the program goes on
  std::printf("%s\n", Doc.IsValid() ? "loaded" : "not loaded");
  return 0;
}
