#include <assert.h>
#include <windows.h>

#include "sys/ztassert_platform.h"

namespace zt::sys::platform {

int AssertBox(const wchar_t* pwszText, const wchar_t* pwszCaption) {
  // No owner window; returns 0 on Windows (-1 under Wine without a display) when it cannot show.
  return ::MessageBoxW(nullptr, pwszText, pwszCaption, MB_ICONWARNING | MB_YESNO);
}

void RuntimeAssert(const char* pszExp, const char* pszFile, int nLine, const char*) {
  // What the runtime's narrow assert() calls; its report names no function.
  ::_assert(pszExp, pszFile, static_cast<unsigned>(nLine));
}

void Beep(unsigned uFreq, unsigned uMs) { (void)::Beep(uFreq, uMs); }

}  // namespace zt::sys::platform
