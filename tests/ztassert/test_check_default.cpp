// SPDX-License-Identifier: Zlib
// The check forms as user code sees them without the handler switch: a report goes to the handler
// set at run time, or by default to the runtime's assert.
#undef ZT_CHECK_HANDLER
#undef NDEBUG
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "sys/ztassert.h"

using zt::sys::SetCheckHandler;

namespace {

struct Seen_t {
  std::string strExp;
  std::string strFile;
  int nLine;
  std::string strFunc;
};
std::vector<Seen_t> g_vSeen;

void Record(const char* pszExp, const char* pszFile, int nLine, const char* pszFunc) {
  g_vSeen.push_back({pszExp, zt::sys::StripPath(pszFile), nLine, pszFunc});
}

void Other(const char*, const char*, int, const char*) {}

constexpr int kCheckLine = __LINE__ + 3;
void PlainNullCheck() {
  const char* p = nullptr;
  ZT_CHECK(p != NULL);
}

int ReturningCheck(const char* pszStr) {
  ZT_CHECK_RETV(pszStr, -1);
  return 1;
}

// A handler that fails a check of its own, as one that logs through a failing module would.
void FailingHandler(const char*, const char*, int, const char*) {
  const char* q = nullptr;
  ZT_CHECK_MSG(q, "Failed inside the handler!");
}

// Records, and while the first report is handled another thread fails a check.
void RecordWhileAnotherThreadFails(const char* pszExp, const char* pszFile, int nLine,
                                   const char* pszFunc) {
  Record(pszExp, pszFile, nLine, pszFunc);
  if (g_vSeen.size() == 1) std::thread([] { EXPECT_EQ(ReturningCheck(nullptr), -1); }).join();
}

std::atomic<int> g_nCounted{0};
void Count(const char*, const char*, int, const char*) { ++g_nCounted; }
void CountToo(const char*, const char*, int, const char*) { ++g_nCounted; }

}  // namespace

TEST(CheckHandler, ARuntimeHandlerGetsTheReportsUntilTheDefaultIsRestored) {
  g_vSeen.clear();
  ASSERT_EQ(SetCheckHandler(&Record), nullptr);  // null stands for the default
  PlainNullCheck();
  EXPECT_EQ(ReturningCheck(nullptr), -1);  // the handler returned: the form still returns
  EXPECT_EQ(ReturningCheck("x"), 1);
  ZT_CHECK(kCheckLine > 0);  // holds: no report
  ASSERT_EQ(g_vSeen.size(), 2u);
  EXPECT_EQ(g_vSeen[0].strExp, "p != NULL");
  EXPECT_EQ(g_vSeen[0].strFile, "test_check_default.cpp");
  EXPECT_EQ(g_vSeen[0].nLine, kCheckLine);
  EXPECT_EQ(g_vSeen[0].strFunc, "PlainNullCheck");
  EXPECT_EQ(g_vSeen[1].strExp, "0 && \"pszStr\" \"<returns:>\" \"-1\"");
  EXPECT_EQ(g_vSeen[1].strFunc, "ReturningCheck");

  EXPECT_EQ(SetCheckHandler(&Other), &Record);
  EXPECT_EQ(SetCheckHandler(nullptr), &Other);
  EXPECT_EQ(SetCheckHandler(nullptr), nullptr);
}

// One thread changes the handler while another one's checks fail: each report reaches one of
// the handlers set.
TEST(CheckHandler, ChangedWhileAnotherThreadReports) {
  constexpr int kReports = 2000;
  g_nCounted = 0;
  SetCheckHandler(&Count);
  std::thread Reporter([] {
    for (int i = 0; i < kReports; ++i) ReturningCheck(nullptr);
  });
  for (int i = 0; i < kReports; ++i) SetCheckHandler(i % 2 ? &Count : &CountToo);
  Reporter.join();
  SetCheckHandler(nullptr);
  EXPECT_EQ(g_nCounted, kReports);
}

TEST(CheckHandler, AReportOfAnotherThreadReachesTheHandlerWhileItRuns) {
  g_vSeen.clear();
  SetCheckHandler(&RecordWhileAnotherThreadFails);
  PlainNullCheck();
  SetCheckHandler(nullptr);
  ASSERT_EQ(g_vSeen.size(), 2u);
  EXPECT_EQ(g_vSeen[0].strExp, "p != NULL");
  EXPECT_EQ(g_vSeen[1].strExp, "0 && \"pszStr\" \"<returns:>\" \"-1\"");
}

#if GTEST_HAS_DEATH_TEST
TEST(CheckHandlerDeathTest, TheDefaultIsTheRuntimesAssertWithTheTextAsWritten) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ASSERT_EQ(SetCheckHandler(nullptr), nullptr);
  EXPECT_DEATH(PlainNullCheck(), "p != NULL");
  EXPECT_DEATH(PlainNullCheck(), "test_check_default\\.cpp.*" + std::to_string(kCheckLine));
  EXPECT_DEATH(ReturningCheck(nullptr), "0 && \"pszStr\" \"<returns:>\" \"-1\"");
  // After a handler was set and taken back, the default reports again.
  SetCheckHandler(&Other);
  SetCheckHandler(nullptr);
  EXPECT_DEATH(PlainNullCheck(), "p != NULL");
}

// A check that fails inside the handler is not handed back to it, which would recurse until the
// stack ran out: it gets the default report.
TEST(CheckHandlerDeathTest, ACheckFailingInTheHandlerGetsTheDefaultReport) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  SetCheckHandler(&FailingHandler);
  EXPECT_DEATH(PlainNullCheck(), "q && \"Failed inside the handler!\"");
  SetCheckHandler(nullptr);
}
#endif
