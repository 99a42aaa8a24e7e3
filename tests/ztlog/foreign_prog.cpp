// A program with the memory manager and a library with its own log module and allocator
// (ztlog_foreign): each side's code, and so each side's allocator, serves its own log objects,
// whichever side calls. Reports of both sides' checks are printed; the memory manager's exit
// report must find nothing left.
#include <cstdio>
#include <string>

#include "foreign.h"
#include "logtest.h"
#define ZT_MEMMGR_NO_NEW_MACRO
#include "sys/ztmemmgr.h"

using zt::sys::Log_t;
using zt::test::Message;

namespace {

void ProgramReport(const char* pszExp, const char*, int, const char* pszFunc) {
  std::printf("program's check in %s: %s\n", pszFunc, pszExp);
}

void LibraryReport(const char* pszExp, const char*, int, const char* pszFunc) {
  std::printf("library's check in %s: %s\n", pszFunc, pszExp);
}

void PrintHistory(const char* pszWho, unsigned uCount, const char* (*pLine)(unsigned)) {
  std::printf("%s: %u line(s)\n", pszWho, uCount);
  for (unsigned u = 0; u < uCount; ++u) std::printf("  %s\n", Message(pLine(u)).c_str());
}

const Log_t* g_pShown = nullptr;

}  // namespace

int main() {
  zt::sys::SetModuleName("ztlog_foreign");
  zt::sys::SetCheckHandler(&ProgramReport);
  ForeignSetCheckHandler(&LibraryReport);
  const int nLibBlocks = ForeignLiveBlocks();

  std::printf("-- the program's log, used by the library\n");
  {
    Log_t App(zt::sys::LOG_HISTORY, 8, nullptr);
    App.Printf("o.APP own line");
    ForeignPrintf(&App, "x.LIB printed by the library", 1);
    ForeignWrite(&App, "[000000:000] !.LIB written by the library");
    std::printf("library blocks added: %d\n", ForeignLiveBlocks() - nLibBlocks);
    g_pShown = &App;
    PrintHistory("program's view", App.HistoryCount(),
                 [](unsigned u) { return g_pShown->HistoryLine(u); });
    std::printf("warnings %u, errors %u\n", App.Warnings(), App.Errors());
    // The library cannot read the program's log: its views report and answer nothing.
    unsigned auViews[3] = {9, 9, 9};
    ForeignViews(&App, auViews);
    std::printf("library's view: %u %u %u, line 0 %s\n", auViews[0], auViews[1], auViews[2],
                ForeignHistoryLine(&App, 0) ? "present" : "null");
  }

  std::printf("-- the library's log, used by the program\n");
  {
    Log_t* pLib = ForeignNewLog();
    pLib->Printf("o.APP printed by the program (%d)", 2);
    pLib->Write("[000000:000] x.APP written by the program", false);
    g_pShown = pLib;
    unsigned auViews[3] = {0, 0, 0};
    ForeignViews(pLib, auViews);
    PrintHistory("library's view", auViews[0],
                 [](unsigned u) { return ForeignHistoryLine(g_pShown, u); });
    std::printf("warnings %u, errors %u\n", auViews[1], auViews[2]);
    std::printf("program's view: %u line(s)\n", pLib->HistoryCount());
    delete pLib;  // the library's destructor and allocator
  }
  std::printf("library blocks left: %d\n", ForeignLiveBlocks() - nLibBlocks);
  return 0;
}
