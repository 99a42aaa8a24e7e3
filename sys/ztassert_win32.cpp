#include <windows.h>

#include "sys/ztassert_platform.h"

namespace zt::sys::platform {

int AssertBox(const wchar_t* pwszText, const wchar_t* pwszCaption) {
  // No owner window; returns 0 on Windows (-1 under Wine without a display) when it cannot show.
  return ::MessageBoxW(nullptr, pwszText, pwszCaption, MB_ICONWARNING | MB_YESNO);
}

void Beep(unsigned uFreq, unsigned uMs) { (void)::Beep(uFreq, uMs); }

}  // namespace zt::sys::platform
