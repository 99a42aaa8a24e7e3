// SPDX-License-Identifier: Zlib
// POSIX (Linux) stand-ins. The common epoch is the system's boot: the kernel gives a process's
// start time in clock ticks since boot (field 22 of /proc/self/stat, 10 ms steps at the usual
// 100 ticks per second), and CLOCK_BOOTTIME counts from the same moment. The debugger's output
// channel is standard error.
#include <fcntl.h>
#include <pthread.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "sys/detail/ztlog_platform.h"

namespace zt::sys::platform {

namespace {

constexpr std::uint64_t kNsPerInterval = 100;        // nanoseconds per 100-ns interval
constexpr std::uint64_t kIntervalsPerSec = 10000000;  // 100-ns intervals per second

// The start time once known, 0 before: logs on several threads may ask at once (each finds the
// same value), so it is an atomic and one value, not a value and a flag.
std::atomic<std::uint64_t> g_uCreation{0};

// A child of fork() is a new process with its own start time.
void ForgetCreation() { g_uCreation.store(0, std::memory_order_relaxed); }

// The start time from /proc/self/stat, or false when it cannot be read.
bool ReadStartTime(std::uint64_t& uStart) {
  const int nFd = ::open("/proc/self/stat", O_RDONLY | O_CLOEXEC);
  if (nFd < 0) return false;
  char szStat[1024];
  const ssize_t nRead = ::read(nFd, szStat, sizeof szStat - 1);
  ::close(nFd);
  if (nRead <= 0) return false;
  szStat[nRead] = '\0';
  // The command name (field 2) is in parentheses and may hold blanks and parentheses itself;
  // field 3 follows the last ')'. The start time is field 22.
  const char* psz = std::strrchr(szStat, ')');
  if (!psz) return false;
  for (int nField = 2; nField < 22; ++nField) {
    psz = std::strchr(psz + 1, ' ');
    if (!psz) return false;
  }
  char* pszEnd = nullptr;
  const unsigned long long uTicks = std::strtoull(psz + 1, &pszEnd, 10);
  const long nHz = ::sysconf(_SC_CLK_TCK);
  if (pszEnd == psz + 1 || nHz <= 0) return false;
  uStart = uTicks / static_cast<std::uint64_t>(nHz) * kIntervalsPerSec +
           uTicks % static_cast<std::uint64_t>(nHz) * kIntervalsPerSec / static_cast<std::uint64_t>(nHz);
  return true;
}

}  // namespace

std::uint64_t ProcessCreationTime() {
  std::uint64_t uCreation = g_uCreation.load(std::memory_order_relaxed);
  if (uCreation == 0) {
    static const bool bForkHook = ::pthread_atfork(nullptr, nullptr, &ForgetCreation) == 0;
    (void)bForkHook;
    // Without the kernel's figure the first query stands in for the start.
    if (!ReadStartTime(uCreation)) uCreation = CurrentTime();
    if (uCreation == 0) uCreation = 1;  // 0 marks "not known"
    g_uCreation.store(uCreation, std::memory_order_relaxed);
  }
  return uCreation;
}

std::uint64_t CurrentTime() {
  timespec Now = {};
  ::clock_gettime(CLOCK_BOOTTIME, &Now);
  return static_cast<std::uint64_t>(Now.tv_sec) * kIntervalsPerSec +
         static_cast<std::uint64_t>(Now.tv_nsec) / kNsPerInterval;
}

void DebuggerOutput(const char* pszText) { std::fputs(pszText, stderr); }

}  // namespace zt::sys::platform
