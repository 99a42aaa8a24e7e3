// SPDX-License-Identifier: Zlib
// Logs of their own on several threads at once, which the log allows (one thread at a time per
// log and the logs bound to it). Built with ThreadSanitizer: state the logs share behind the
// scenes must not race. Prints "done" and returns 0 when every line was kept.
#include <cstdio>
#include <thread>
#include <vector>

#include "sys/ztlog.h"

int main() {
  constexpr int kThreads = 4, kLogs = 50;
  std::vector<int> aLost(kThreads, 0);
  std::vector<std::thread> Threads;
  for (int t = 0; t < kThreads; ++t)
    Threads.emplace_back([t, &aLost] {
      for (int i = 0; i < kLogs; ++i) {
        zt::sys::Log_t Log(zt::sys::LOG_HISTORY, 8, nullptr);
        Log.Printf("o.thread %d log %d", t, i);
        if (Log.HistoryCount() != 1) ++aLost[t];
      }
    });
  for (std::thread& Thread : Threads) Thread.join();
  int nLost = 0;
  for (int n : aLost) nLost += n;
  std::printf(nLost ? "%d line(s) lost\n" : "done\n", nLost);
  return nLost ? 1 : 0;
}
