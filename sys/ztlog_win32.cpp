// SPDX-License-Identifier: Zlib
#include <windows.h>

#include <atomic>

#include "sys/detail/ztlog_platform.h"

namespace zt::sys::platform {

namespace {

std::uint64_t FromFileTime(const FILETIME& Time) {
  return (static_cast<std::uint64_t>(Time.dwHighDateTime) << 32) | Time.dwLowDateTime;
}

// The creation time of a process never changes, so it is asked for once (each query is a round
// trip to the kernel, or to the server under Wine).
// 0 until known: logs on several threads may ask at once, so it is an atomic and one value (a
// value and a flag could be seen in either order, and a 32-bit build stores the value in halves).
std::atomic<std::uint64_t> g_uCreation{0};

}  // namespace

std::uint64_t ProcessCreationTime() {
  std::uint64_t uCreation = g_uCreation.load(std::memory_order_relaxed);
  if (uCreation == 0) {
    FILETIME Creation = {}, Exit = {}, Kernel = {}, User = {};
    if (!::GetProcessTimes(::GetCurrentProcess(), &Creation, &Exit, &Kernel, &User))
      return FromFileTime(Creation);  // asked again next time
    uCreation = FromFileTime(Creation);
    g_uCreation.store(uCreation, std::memory_order_relaxed);
  }
  return uCreation;
}

std::uint64_t CurrentTime() {
  FILETIME Now = {};
  ::GetSystemTimeAsFileTime(&Now);
  return FromFileTime(Now);
}

void DebuggerOutput(const char* pszText) { ::OutputDebugStringA(pszText); }

}  // namespace zt::sys::platform
