// ztlog_foreign: a library with its own copy of the log module and an allocator of its own, for
// logs that cross the boundary between a program and a library in both directions.
#pragma once

#include "sys/ztassert.h"
#include "sys/ztlog.h"

extern "C" {
// The library's own check report handler (its copy of SetCheckHandler).
void ForeignSetCheckHandler(zt::sys::CheckHandler_t pHandler);
// pLog->Printf("%s (%d)", pszMsg, n), run by the library's code.
void ForeignPrintf(zt::sys::Log_t* pLog, const char* pszMsg, int n);
// pLog->Write(pszText, false), run by the library's code.
void ForeignWrite(zt::sys::Log_t* pLog, const char* pszText);
// The read-only views of pLog, run by the library's code: count of kept lines, warnings, errors.
void ForeignViews(const zt::sys::Log_t* pLog, unsigned auOut[3]);
// The kept line uIndex of pLog, run by the library's code.
const char* ForeignHistoryLine(const zt::sys::Log_t* pLog, unsigned uIndex);
// A log made by the library (history only, limit 8); the program deletes it with delete.
zt::sys::Log_t* ForeignNewLog();
// Blocks of the library's allocator that are live now.
int ForeignLiveBlocks();
}
