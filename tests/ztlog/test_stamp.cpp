// SPDX-License-Identifier: Zlib
// The stamp counts from the creation of the process. A program of its own, so that its first
// line comes soon after the start.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "logtest.h"
#include "sys/ztlog.h"

using zt::sys::Log_t;
using zt::sys::LOG_HISTORY;
using zt::test::StampMs;

TEST(LogStamp, ALineAbout1200MsAfterTheStartShowsSecondOne) {
  Log_t Log(LOG_HISTORY, 8, nullptr);
  Log.Printf("o.TST first");
  const auto tFirst = std::chrono::steady_clock::now();
  const unsigned long long uFirst = StampMs(Log.HistoryLine(0));
  // The process was created a moment ago (starting it under Wine takes a few hundred ms).
  ASSERT_LT(uFirst, 1100u) << Log.HistoryLine(0);
  std::this_thread::sleep_for(std::chrono::milliseconds(1200 - uFirst));
  Log.Printf("o.TST second");
  const auto nWaited =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - tFirst)
          .count();
  const std::string strSecond = Log.HistoryLine(1);
  EXPECT_EQ(strSecond.substr(0, 8), "[000001:") << strSecond;
  const unsigned long long uSecond = StampMs(strSecond);
  EXPECT_GE(uSecond, 1200u) << strSecond;
  EXPECT_LT(uSecond, 1600u) << strSecond;
  // Both stamps come from one start time: their distance is the time waited.
  EXPECT_NEAR(static_cast<double>(uSecond - uFirst), static_cast<double>(nWaited), 20.0);
}
