// SPDX-License-Identifier: Zlib
#include "sys/ztassert.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "sys/detail/ztassert_platform.h"

namespace zt::sys {

namespace {

const char* const g_pszTitle = "ZORT' ASSERT WARNING";
const char* const g_pszFormat =
    "%s\n"
    "------------------------------------        \n"
    "msg:\t%s\n"
    "exp:\t%s\n"
    "func:\t%s\n"
    "file:\t%s\n"
    "line:\t%d\n"
    "------------------------------------        \n"
    "Would you like to debug now?";

// Set from any thread while other threads report: read once per report, so that a report calls
// the handler it tested.
std::atomic<AssertPrompt_t> g_pPrompt{nullptr};
std::atomic<CheckHandler_t> g_pCheckHandler{nullptr};

// Set while this thread runs the handler: a check that fails inside it would call the handler
// again, without end. Other threads still reach the handler meanwhile.
thread_local bool g_bInHandler = false;

// Clears the flag also when the handler leaves by an exception.
struct InHandler_t {
  InHandler_t() { g_bInHandler = true; }
  ~InHandler_t() { g_bInHandler = false; }
  InHandler_t(const InHandler_t&) = delete;
  InHandler_t& operator=(const InHandler_t&) = delete;
};

}  // namespace

const char* StripPath(const char* pszPath) {
  const char* pszSlash = std::strrchr(pszPath, '/');
  const char* pszBack = std::strrchr(pszPath, '\\');
  const char* pszLast = pszSlash > pszBack ? pszSlash : pszBack;
  // The later of the two separators wins: "a\b/c.cpp" gives "c.cpp". A path without one comes back
  // whole, and one that ends in a separator gives an empty string.
  return pszLast ? pszLast + 1 : pszPath;
}

void FormatAssert(char* szBuf, const char* pszExp, const char* pszMsg, const char* pszFunc,
                  const char* pszFile, int nLine) {
  // snprintf cuts at the buffer and always terminates, on both runtimes.
  std::snprintf(szBuf, kAssertBufLen, g_pszFormat, g_pszTitle, pszMsg ? pszMsg : "-",
                pszExp ? pszExp : "???", pszFunc ? pszFunc : "???",
                pszFile ? StripPath(pszFile) : "???", nLine);
}

void WidenAssert(wchar_t* wszBuf, const char* szBuf) {
  for (int i = 0; i < kAssertBufLen; ++i) {
    // Bytes above 127 keep their value as one code unit (no code page is involved).
    wszBuf[i] = static_cast<wchar_t>(static_cast<unsigned char>(szBuf[i]));
    // Tested after the copy, so the terminator is written too; units behind it stay untouched.
    if (szBuf[i] == '\0') break;
  }
}

bool ShowAssert(const char* pszExp, const char* pszMsg, const char* pszFunc, const char* pszFile,
                int nLine) {
  char szBuf[kAssertBufLen];
  wchar_t wszBuf[kAssertBufLen];
  FormatAssert(szBuf, pszExp, pszMsg, pszFunc, pszFile, nLine);
  WidenAssert(wszBuf, szBuf);
  const AssertPrompt_t pSet = g_pPrompt.load();
  const AssertPrompt_t pPrompt = pSet ? pSet : &platform::AssertBox;
  return pPrompt(wszBuf, L"ASSERT WARNING") == kAssertYes;
}

void AssertBeep() { platform::Beep(300, 100); }

AssertPrompt_t SetAssertPrompt(AssertPrompt_t pPrompt) { return g_pPrompt.exchange(pPrompt); }

CheckHandler_t SetCheckHandler(CheckHandler_t pHandler) {
  return g_pCheckHandler.exchange(pHandler);
}

void detail::ReportCheck(const char* pszExp, const char* pszFile, int nLine, const char* pszFunc,
                         const char* pszFullFunc) {
  const CheckHandler_t pHandler = g_pCheckHandler.load();
  if (pHandler && !g_bInHandler) {
    const InHandler_t InHandler;
    pHandler(pszExp, pszFile, nLine, pszFunc);
  } else {
    // No handler, or a check failed inside it: the runtime's report.
    platform::RuntimeAssert(pszExp, pszFile, nLine, pszFullFunc);
  }
}

}  // namespace zt::sys
