// SPDX-License-Identifier: Zlib
// The debuggee of ztlog_dbgcatch: a log that writes to the debugger's output only.
#include <string>

#include "sys/ztlog.h"

int main() {
  zt::sys::Log_t Log(zt::sys::LOG_DEBUGGER, 0, nullptr);
  Log.Write("o.DBG first line", false);
  Log.Write("o.DBG a warning ] !. inside", false);
  // Far longer than what Wine's own debug trace would show of it.
  std::string strLong = "o.DBG long ";
  while (strLong.size() < 1000) strLong += static_cast<char>('0' + strLong.size() % 10);
  Log.Write(strLong.c_str(), false);
  return 0;
}  // the summary line goes to the debugger as well
