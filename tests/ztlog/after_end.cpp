// The default log after it was destroyed with the other statics: an object destroyed later still
// calls GetLog(). Every call is reported through the check handler and does nothing.
#include <cstdio>

#include "sys/ztassert.h"
#include "sys/ztlog.h"

using zt::sys::GetLog;
using zt::sys::Log_t;

namespace {

void Report(const char* pszExp, const char*, int, const char* pszFunc) {
  std::printf("check in %s: %s\n", pszFunc, pszExp);
}

struct Late_t {
  ~Late_t() {
    Log_t& Log = GetLog();
    std::printf("late: the same log %s\n", &Log == &GetLog() ? "yes" : "no");
    Log.Printf("o.LATE printed after the end");
    Log.Write("o.LATE written after the end", false);
    const unsigned uCount = Log.HistoryCount();
    const unsigned uWarnings = Log.Warnings();
    const unsigned uErrors = Log.Errors();
    const char* pszLine = Log.HistoryLine(0);
    std::printf("late: %u line(s), %u warning(s), %u error(s), line 0 %s\n", uCount, uWarnings,
                uErrors, pszLine ? "present" : "null");
    // A log bound to it stays with its own outputs.
    Log_t Mine(zt::sys::LOG_HISTORY, 4, nullptr);
    Mine.Bind(&Log);
    Mine.Printf("o.MINE kept");
    std::printf("mine: %u line(s)\n", Mine.HistoryCount());
  }
};
Late_t g_Late;  // registered before the default log is made, so destroyed after it

}  // namespace

int main() {
  zt::sys::SetCheckHandler(&Report);
  GetLog().Printf("o.MAIN during the run");
  std::printf("main: %u line(s)\n", GetLog().HistoryCount());
  return 0;
}
