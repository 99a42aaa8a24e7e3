// POSIX stand-ins: the report goes to standard error and the answer is read from the controlling
// terminal ("y" is Yes; anything else, or no terminal, is No). The tone is the terminal bell.
// The runtime's report function is declared only where assert() is live; the report stays
// available to checks compiled without NDEBUG while this file is compiled with it.
#undef NDEBUG
#include <assert.h>

#include <cstdio>
#include <cwchar>

#include "sys/ztassert.h"
#include "sys/ztassert_platform.h"

namespace zt::sys::platform {

int AssertBox(const wchar_t* pwszText, const wchar_t* pwszCaption) {
  std::fputc('\n', stderr);
  for (const wchar_t* p = pwszCaption; *p; ++p) std::fputc(static_cast<int>(*p & 0xFF), stderr);
  std::fputs(":\n", stderr);
  for (const wchar_t* p = pwszText; *p; ++p) std::fputc(static_cast<int>(*p & 0xFF), stderr);
  std::fputs(" [y/N] ", stderr);
  std::fflush(stderr);
  std::FILE* pTty = std::fopen("/dev/tty", "r");
  if (!pTty) {
    std::fputs("(no terminal: No)\n", stderr);
    return 0;
  }
  char szLine[16] = {};
  const bool bRead = std::fgets(szLine, sizeof szLine, pTty) != nullptr;
  std::fclose(pTty);
  return bRead && (szLine[0] == 'y' || szLine[0] == 'Y') ? kAssertYes : 7;
}

void RuntimeAssert(const char* pszExp, const char* pszFile, int nLine, const char* pszFunc) {
  // What glibc's assert() calls: "<program>: <file>:<line>: <function>: Assertion `<exp>' failed."
  ::__assert_fail(pszExp, pszFile, static_cast<unsigned>(nLine), pszFunc);
}

void Beep(unsigned, unsigned) {
  std::fputc('\a', stderr);
  std::fflush(stderr);
}

}  // namespace zt::sys::platform
