// SPDX-License-Identifier: Zlib
// ztLogDll loaded at run time: its exports, its start lines, binding its log to this program's
// log with the hand-over of its history, unbinding, and unloading while bound.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "demos/ztlog/dll.h"
#include "dllload.h"
#include "logtest.h"
#include "sys/ztlog.h"

using zt::sys::Log_t;
using zt::sys::LOG_FILE;
using zt::sys::LOG_HISTORY;
using zt::test::History;
using zt::test::Messages;
using zt::test::StampMs;
using Lines_t = std::vector<std::string>;

namespace {

const char* const g_pszStart1 = "o.DLL The module has just been attached.";
const char* const g_pszStart2 = "o.DLL Still logs only into the log history...";

std::string CallLine(int n) {
  return "o.DLL SomeDllFunc(" + std::to_string(n) + ") has just been called.";
}

class LogDll : public testing::Test {
 protected:
  void SetUp() override { Load(); }
  void TearDown() override { Unload(); }

  void Load() {
    m_hLib = zt::test::LoadLib(ZT_LOGDLL_PATH);
    ASSERT_NE(m_hLib, nullptr) << ZT_LOGDLL_PATH;
    m_pBindAppLog = reinterpret_cast<BindAppLogFn_t>(zt::test::ResolveName(m_hLib, "BindAppLog"));
    m_pSomeDllFunc = reinterpret_cast<SomeDllFuncFn_t>(zt::test::ResolveName(m_hLib, "SomeDllFunc"));
    ASSERT_NE(m_pBindAppLog, nullptr);
    ASSERT_NE(m_pSomeDllFunc, nullptr);
  }

  void Unload() {
    if (m_hLib) zt::test::FreeLib(m_hLib);
    m_hLib = nullptr;
    m_pBindAppLog = nullptr;
    m_pSomeDllFunc = nullptr;
  }

  void* m_hLib = nullptr;
  BindAppLogFn_t m_pBindAppLog = nullptr;
  SomeDllFuncFn_t m_pSomeDllFunc = nullptr;
};

}  // namespace

TEST_F(LogDll, ExportsByNameAndByOrdinal) {
  EXPECT_EQ(zt::test::ResolveName(m_hLib, "NoSuchExport"), nullptr);
  if (!zt::test::HasOrdinals()) GTEST_SKIP() << "no export ordinals on this platform";
  EXPECT_EQ(zt::test::ResolveOrdinal(m_hLib, 1), zt::test::ResolveName(m_hLib, "BindAppLog"));
  EXPECT_EQ(zt::test::ResolveOrdinal(m_hLib, 2), zt::test::ResolveName(m_hLib, "SomeDllFunc"));
  EXPECT_EQ(zt::test::ResolveOrdinal(m_hLib, 3), nullptr);
  auto pByOrdinal = reinterpret_cast<SomeDllFuncFn_t>(zt::test::ResolveOrdinal(m_hLib, 2));
  EXPECT_EQ(pByOrdinal(1), 2);
}

TEST_F(LogDll, BindingHandsOverTheStartLinesWithTheirLoadTimeStamps) {
  // The library keeps its own log: nothing of it is in this program's default log.
  for (const std::string& strMsg : Messages(History(zt::sys::GetLog())))
    EXPECT_EQ(strMsg.find("o.DLL"), std::string::npos);

  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  Log_t App(LOG_HISTORY, 64, nullptr);
  App.Printf("o.APP The program's own line.");
  EXPECT_EQ(m_pSomeDllFunc(41), 42);  // kept in the library's history
  EXPECT_EQ(App.HistoryCount(), 1u);

  m_pBindAppLog(&App, true);
  EXPECT_EQ(m_pSomeDllFunc(41), 42);  // written to App at once
  const Lines_t vLines = History(App);
  ASSERT_EQ(vLines.size(), 5u);
  EXPECT_EQ(Messages(vLines), (Lines_t{"o.APP The program's own line.", g_pszStart1, g_pszStart2,
                                       CallLine(41), CallLine(41)}));
  // The start lines carry the stamps of the load, some 300 ms before the program's line.
  EXPECT_LE(StampMs(vLines[1]), StampMs(vLines[2]));
  EXPECT_GE(StampMs(vLines[0]), StampMs(vLines[2]) + 250) << vLines[0] << "\n" << vLines[2];
  EXPECT_GE(StampMs(vLines[3]), StampMs(vLines[0]));
  EXPECT_GE(StampMs(vLines[4]), StampMs(vLines[3]));
  m_pBindAppLog(&App, false);
}

TEST_F(LogDll, SomeDllFuncAtTheEndsOfTheIntRange) {
  // n + 1 wraps round as 32-bit two's complement arithmetic; the line carries n as given.
  struct Case_t {
    int n;
    int nResult;
  };
  const Case_t aCases[] = {{INT_MAX, INT_MIN}, {INT_MIN, INT_MIN + 1}, {-1, 0}, {0, 1}};
  Log_t App(LOG_HISTORY, 64, nullptr);
  m_pBindAppLog(&App, true);
  Lines_t vExpected = {g_pszStart1, g_pszStart2};
  for (const Case_t& Case : aCases) {
    EXPECT_EQ(m_pSomeDllFunc(Case.n), Case.nResult) << Case.n;
    vExpected.push_back(CallLine(Case.n));
  }
  EXPECT_EQ(Messages(History(App)), vExpected);
  m_pBindAppLog(&App, false);
}

TEST_F(LogDll, BindingTwiceHandsOverOnce) {
  Log_t App(LOG_HISTORY, 64, nullptr);
  m_pBindAppLog(&App, true);
  m_pBindAppLog(&App, true);
  EXPECT_EQ(Messages(History(App)), (Lines_t{g_pszStart1, g_pszStart2}));
  m_pSomeDllFunc(1);
  EXPECT_EQ(App.HistoryCount(), 3u);
  m_pBindAppLog(&App, false);
}

TEST_F(LogDll, UnbindingReturnsTheLinesToTheLibrarysHistory) {
  Log_t App(LOG_HISTORY, 64, nullptr);
  Log_t Later(LOG_HISTORY, 64, nullptr);
  m_pBindAppLog(&App, true);
  m_pBindAppLog(&App, false);
  EXPECT_EQ(m_pSomeDllFunc(7), 8);
  EXPECT_EQ(App.HistoryCount(), 2u);
  // Only what was kept since the unbinding is handed over to the next log.
  m_pBindAppLog(&Later, true);
  EXPECT_EQ(Messages(History(Later)), Lines_t{CallLine(7)});
  m_pBindAppLog(&Later, false);
}

TEST_F(LogDll, UnloadingWhileBoundLeavesNoSourceBehind) {
  auto pApp = std::make_unique<Log_t>(LOG_HISTORY, 64, nullptr);
  m_pBindAppLog(pApp.get(), true);
  Unload();
  // The library's log unbound itself first: its summary line went to its own history.
  pApp->Printf("o.APP after the unload");
  EXPECT_EQ(Messages(History(*pApp)), (Lines_t{g_pszStart1, g_pszStart2, "o.APP after the unload"}));
  pApp.reset();  // would call into the unloaded library if it were still a source

  // Loaded again, the library starts afresh.
  Load();
  Log_t App(LOG_HISTORY, 64, nullptr);
  m_pBindAppLog(&App, true);
  EXPECT_EQ(Messages(History(App)), (Lines_t{g_pszStart1, g_pszStart2}));
}

TEST_F(LogDll, DestroyingTheAppLogReturnsTheLibraryToItsHistory) {
  const char* const pszPath = "ztlog_dll_app.log";
  {
    Log_t App(LOG_HISTORY | LOG_FILE, 64, pszPath);
    m_pBindAppLog(&App, true);
  }
  EXPECT_EQ(Messages(zt::test::SplitLines(zt::test::ReadFile(pszPath))),
            (Lines_t{g_pszStart1, g_pszStart2, "o.LOG 0 warning(s), 0 error(s) found."}));
  m_pSomeDllFunc(5);
  Log_t Next(LOG_HISTORY, 64, nullptr);
  m_pBindAppLog(&Next, true);
  EXPECT_EQ(Messages(History(Next)), Lines_t{CallLine(5)});
  std::remove(pszPath);
}

#if GTEST_HAS_DEATH_TEST
TEST_F(LogDll, NullAppLogIsAFailedAssertion) {
  // The library is built with the runtime's assert: the report ends the program.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(m_pBindAppLog(nullptr, true), "pAppLog");
  EXPECT_DEATH(m_pBindAppLog(nullptr, false), "pAppLog");
}
#endif
