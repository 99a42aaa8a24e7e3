// SPDX-License-Identifier: Zlib
// The platform calls of the log; one implementation per backend (ztlog_win32.cpp,
// ztlog_posix.cpp).
#pragma once

#include <cstdint>

namespace zt::sys::platform {

// When the current process was created and the time now, both in 100-nanosecond intervals from
// one common epoch. A failed query yields whatever the platform returned (0 when nothing).
std::uint64_t ProcessCreationTime();
std::uint64_t CurrentTime();

// Sends one string to the debugger's output channel.
void DebuggerOutput(const char* pszText);

}  // namespace zt::sys::platform
