// SPDX-License-Identifier: Zlib
#include "demos/ztlog/dll.h"

#include "sys/ztassert.h"

using zt::sys::GetLog;
using zt::sys::Log_t;

void BindAppLog(Log_t* pAppLog, bool bBind) {
  // The check covers unbinding too: callers pass a non-null log even with bBind false, where the
  // pointer itself goes unused and null is bound instead.
  ZT_CHECK(pAppLog);
  GetLog().Bind(bBind ? pAppLog : nullptr);
}

int SomeDllFunc(int n) {
  GetLog().Printf("o.DLL SomeDllFunc(%d) has just been called.", n);
  // INT_MAX + 1 would overflow, which is undefined: the sum wraps round as 32-bit arithmetic.
  return static_cast<int>(static_cast<unsigned>(n) + 1u);
}

namespace ztlogdll {

void LogAttached() {
  GetLog().Printf("o.DLL The module has just been attached.");
  GetLog().Printf("o.DLL Still logs only into the log history...");
}

}  // namespace ztlogdll
