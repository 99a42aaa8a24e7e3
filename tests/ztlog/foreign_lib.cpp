// The library of foreign.h. Its allocator marks every block it hands out and stops the program at
// the release of a block that it did not make (as a second C runtime's heap would, at best): a
// log served by the wrong side's code shows up here or in the program's memory manager.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "foreign.h"

namespace {

constexpr std::size_t kHeader = 16;
const char g_acMark[8] = {'f', 'o', 'r', 'e', 'i', 'g', 'n', '!'};
int g_nLive = 0;

void* Take(std::size_t uSize) {
  char* p = static_cast<char*>(std::malloc(uSize + kHeader));
  if (!p) throw std::bad_alloc();
  std::memcpy(p, g_acMark, sizeof g_acMark);
  ++g_nLive;
  return p + kHeader;
}

void Give(void* pBlock) {
  if (!pBlock) return;
  char* p = static_cast<char*>(pBlock) - kHeader;
  if (std::memcmp(p, g_acMark, sizeof g_acMark) != 0) {
    std::fflush(stdout);
    std::fputs("ztlog_foreign: the library released a block it did not allocate\n", stderr);
    std::abort();
  }
  std::memset(p, 0, sizeof g_acMark);
  --g_nLive;
  std::free(p);
}

}  // namespace

void* operator new(std::size_t uSize) { return Take(uSize); }
void* operator new[](std::size_t uSize) { return Take(uSize); }
void operator delete(void* p) noexcept { Give(p); }
void operator delete[](void* p) noexcept { Give(p); }
void operator delete(void* p, std::size_t) noexcept { Give(p); }
void operator delete[](void* p, std::size_t) noexcept { Give(p); }

extern "C" {

void ForeignSetCheckHandler(zt::sys::CheckHandler_t pHandler) { zt::sys::SetCheckHandler(pHandler); }

void ForeignPrintf(zt::sys::Log_t* pLog, const char* pszMsg, int n) {
  pLog->Printf("%s (%d)", pszMsg, n);
}

void ForeignWrite(zt::sys::Log_t* pLog, const char* pszText) { pLog->Write(pszText, false); }

void ForeignViews(const zt::sys::Log_t* pLog, unsigned auOut[3]) {
  auOut[0] = pLog->HistoryCount();
  auOut[1] = pLog->Warnings();
  auOut[2] = pLog->Errors();
}

const char* ForeignHistoryLine(const zt::sys::Log_t* pLog, unsigned uIndex) {
  return pLog->HistoryLine(uIndex);
}

zt::sys::Log_t* ForeignNewLog() { return new zt::sys::Log_t(zt::sys::LOG_HISTORY, 8, nullptr); }

int ForeignLiveBlocks() { return g_nLive; }

}  // extern "C"
