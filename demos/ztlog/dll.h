// SPDX-License-Identifier: Zlib
// ztLogDll: a library with its own copy of the log module that joins the log of the program that
// loads it. Its default log keeps the library's lines in its history until the program hands
// over its own log with BindAppLog; from then on the lines go there.
//
// Exports, by plain names and ordinals: 1 BindAppLog, 2 SomeDllFunc. A loader resolves them with
// GetProcAddress (dlsym natively) into the pointer types below.
#pragma once

#include "sys/ztlog.h"

extern "C" {
// Binds (bBind) or unbinds the library's default log to pAppLog; binding hands over its history.
void BindAppLog(zt::sys::Log_t* pAppLog, bool bBind);
// Logs its call and returns n + 1 (INT_MAX gives INT_MIN).
int SomeDllFunc(int n);
}

using BindAppLogFn_t = void (*)(zt::sys::Log_t* pAppLog, bool bBind);
using SomeDllFuncFn_t = int (*)(int n);

namespace ztlogdll {
// Writes the library's two start lines; called by the backend's entry point when loaded.
void LogAttached();
}  // namespace ztlogdll
