// SPDX-License-Identifier: Zlib
#include <windows.h>

#include "sys/detail/ztlog_platform.h"

namespace zt::sys::platform {

namespace {

std::uint64_t FromFileTime(const FILETIME& Time) {
  return (static_cast<std::uint64_t>(Time.dwHighDateTime) << 32) | Time.dwLowDateTime;
}

// The creation time of a process never changes, so it is asked for once (each query is a round
// trip to the kernel, or to the server under Wine).
std::uint64_t g_uCreation = 0;
bool g_bCreationKnown = false;

}  // namespace

std::uint64_t ProcessCreationTime() {
  if (!g_bCreationKnown) {
    FILETIME Creation = {}, Exit = {}, Kernel = {}, User = {};
    if (!::GetProcessTimes(::GetCurrentProcess(), &Creation, &Exit, &Kernel, &User))
      return FromFileTime(Creation);  // asked again next time
    g_uCreation = FromFileTime(Creation);
    g_bCreationKnown = true;
  }
  return g_uCreation;
}

std::uint64_t CurrentTime() {
  FILETIME Now = {};
  ::GetSystemTimeAsFileTime(&Now);
  return FromFileTime(Now);
}

void DebuggerOutput(const char* pszText) { ::OutputDebugStringA(pszText); }

}  // namespace zt::sys::platform
