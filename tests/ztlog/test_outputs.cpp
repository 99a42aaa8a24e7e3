// SPDX-License-Identifier: Zlib
// The log's outputs: the file (flushed per line, and when it cannot be created or written),
// standard output and the debugger channel.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "checkrec.h"
#include "logtest.h"
#include "sys/ztlog.h"

using zt::sys::Log_t;
using zt::sys::LOG_DEBUGGER;
using zt::sys::LOG_FILE;
using zt::sys::LOG_HISTORY;
using zt::sys::LOG_STDOUT;
using zt::test::History;
using zt::test::Messages;
using zt::test::ReadFile;
using zt::test::SplitLines;
using Lines_t = std::vector<std::string>;

namespace {

std::string WithoutCr(std::string str) {
  std::string strOut;
  for (char c : str)
    if (c != '\r') strOut += c;
  return strOut;
}

// A file that cannot be created, or a device that takes nothing: the log goes on with its
// other outputs, counts right and reports nothing.
void ExpectLogGoesOnWithout(const char* pszPath, int nLines) {
  zt::test::CheckRecorder_t Rec;
  Log_t Log(LOG_FILE | LOG_HISTORY, 8, pszPath);
  const std::string strPad(200, '-');
  for (int i = 0; i < nLines; ++i) Log.Printf("%s %d %s", i % 3 ? "!.TST" : "x.TST", i, strPad.c_str());
  Log.Printf("o.TST last");
  EXPECT_EQ(Log.HistoryCount(), 9u);
  EXPECT_EQ(Messages(History(Log)).back(), "o.TST last");
  EXPECT_EQ(Log.Errors(), static_cast<unsigned>((nLines + 2) / 3));
  EXPECT_EQ(Log.Warnings(), static_cast<unsigned>(nLines - (nLines + 2) / 3));
  EXPECT_TRUE(Rec.Texts().empty());
}

}  // namespace

TEST(LogFile, CreatedEmptiedAndEveryLineReachesItAtOnce) {
  const char* const pszPath = "ztlog_file.log";
  if (std::FILE* pOld = std::fopen(pszPath, "w")) {
    std::fputs("old content\n", pOld);
    std::fclose(pOld);
  }
  {
    Log_t Log(LOG_FILE, 4, pszPath);
    EXPECT_EQ(ReadFile(pszPath), "");
    Log.Printf("o.TST one");
    // Readable by another reader while the log is open: flushed after the line.
    const std::string strOne = ReadFile(pszPath);
    EXPECT_EQ(SplitLines(strOne).size(), 1u);
    EXPECT_EQ(strOne.back(), '\n');
    Log.Write("x.TST two, unstamped", false);
    EXPECT_EQ(Messages(SplitLines(ReadFile(pszPath))),
              (Lines_t{"o.TST one", "x.TST two, unstamped"}));
    EXPECT_EQ(Log.HistoryCount(), 0u);  // LOG_FILE alone keeps nothing
  }
  EXPECT_EQ(SplitLines(ReadFile(pszPath)).back(), "o.LOG 0 warning(s), 0 error(s) found.");
  std::remove(pszPath);
}

TEST(LogFile, NoFileWithoutTheFlagOrWithoutAName) {
  const char* const pszPath = "ztlog_noflag.log";
  std::remove(pszPath);
  {
    Log_t Log(LOG_HISTORY, 4, pszPath);
    Log.Printf("o.TST history only");
    Log_t Nameless(LOG_FILE | LOG_HISTORY, 4, nullptr);
    Nameless.Printf("o.TST nameless");
    EXPECT_EQ(Nameless.HistoryCount(), 1u);
  }
  EXPECT_FALSE(zt::test::FileExists(pszPath));
}

TEST(LogFile, MissingDirectory) {
  ExpectLogGoesOnWithout("ztlog_no_such_dir/sub/x.log", 50);
  EXPECT_FALSE(zt::test::FileExists("ztlog_no_such_dir/sub/x.log"));
}

TEST(LogFile, FullDisk) {
  // Every flush fails with ENOSPC; far more than one stdio buffer is written. Under Wine the
  // host's device is reached through drive Z:.
#if defined(_WIN32)
  const char* const pszFull = "Z:\\dev\\full";
#else
  const char* const pszFull = "/dev/full";
#endif
  std::FILE* pProbe = std::fopen(pszFull, "w");
  if (!pProbe) GTEST_SKIP() << pszFull << " cannot be opened here";
  std::fclose(pProbe);
  ExpectLogGoesOnWithout(pszFull, 2000);
}

TEST(LogStdout, EachLineAndALineEnd) {
  testing::internal::CaptureStdout();
  {
    Log_t Log(LOG_STDOUT, 4, nullptr);
    Log.Write("o.TST to stdout", false);
    Log.Printf("!.TST stamped\r\n");
  }
  const Lines_t vOut = SplitLines(WithoutCr(testing::internal::GetCapturedStdout()));
  EXPECT_EQ(Messages(vOut), (Lines_t{"o.TST to stdout", "!.TST stamped",
                                     "o.LOG 1 warning(s), 0 error(s) found."}));
  EXPECT_EQ(zt::test::StampLength(vOut[1]), 13u);
}

TEST(LogDebugger, WritingDoesNotDisturbTheOtherOutputs) {
  // Natively the debugger channel is standard error; under Win32 it is OutputDebugStringA, which
  // goes nowhere without a debugger (the debugger drive checks what one receives).
  testing::internal::CaptureStderr();
  std::string strStamped;
  {
    Log_t Log(LOG_DEBUGGER | LOG_HISTORY, 4, nullptr);
    Log.Write("o.TST to the debugger", false);
    Log.Printf("x.TST stamped");
    EXPECT_EQ(Messages(History(Log)), (Lines_t{"o.TST to the debugger", "x.TST stamped"}));
    EXPECT_EQ(Log.Errors(), 1u);
    strStamped = Log.HistoryLine(1);
  }
  const std::string strErr = testing::internal::GetCapturedStderr();
#if !defined(_WIN32)
  EXPECT_EQ(strErr, "o.TST to the debugger\n" + strStamped +
                        "\no.LOG 0 warning(s), 1 error(s) found.\n");
#else
  EXPECT_EQ(strErr, "");
#endif
}
