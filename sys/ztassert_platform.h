// The few platform calls of the assertion report; one implementation per backend
// (ztassert_win32.cpp, ztassert_posix.cpp).
#pragma once

namespace zt::sys::platform {

// Shows the report with Yes and No buttons; returns kAssertYes for Yes, any other value for No
// (0 or -1 when no dialog could be shown).
int AssertBox(const wchar_t* pwszText, const wchar_t* pwszCaption);

// The runtime library's assert-failure report, as its assert() makes it for a failed expression
// pszExp at pszFile:nLine in the function pszFunc (its full name); as a rule it ends the program.
void RuntimeAssert(const char* pszExp, const char* pszFile, int nLine, const char* pszFunc);

// Sounds a tone; the result is ignored.
void Beep(unsigned uFreq, unsigned uMs);

}  // namespace zt::sys::platform
