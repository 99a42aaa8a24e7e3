// SPDX-License-Identifier: Zlib
// The log: line format, classification, history, binding and destruction, with the exact check
// reports.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "checkrec.h"
#include "logtest.h"
#include "sys/ztlog.h"

using zt::sys::Log_t;
using zt::sys::LOG_ASSERT;
using zt::sys::LOG_FILE;
using zt::sys::LOG_HISTORY;
using zt::test::CheckRecorder_t;
using zt::test::History;
using zt::test::Message;
using zt::test::Messages;
using zt::test::StampLength;
using Lines_t = std::vector<std::string>;

namespace {

// Expected text of the check report raised when a line asks for an assertion, be it by a trailing
// "@", by LOG_ASSERT or by the second argument of Write. The tests compare it exactly, so it must
// change together with the check in the log.
const char* const g_pszAssertText = "0 && pszText";

// The length of the stamp this process's lines carry now (13 for the first 11 days).
size_t CurrentStampLength() {
  // The message is as short as a marker allows, since only the stamp in front of it is measured.
  // Tests with exact line lengths subtract this value rather than a fixed 13.
  Log_t Log(LOG_HISTORY, 4, nullptr);
  Log.Printf("o.");
  return StampLength(Log.HistoryLine(0));
}

}  // namespace

TEST(LogFormat, PrintfStampsAndFormats) {
  Log_t Log(LOG_HISTORY, 16, nullptr);
  // 2.25 is exact in binary, so "%.1f" meets a true tie; the expected 2.2 is the round-to-even
  // result, and the width of 5 pads it to 002.2.
  Log.Printf("o.TST %s=%d %05.1f %c%%", "n", -12, 2.25, 'z');
  ASSERT_EQ(Log.HistoryCount(), 1u);
  const std::string strLine = Log.HistoryLine(0);
  // 13 is "[", six digits, ":", three digits, "]" and a blank. That puts the colon at index 7 and
  // the milliseconds at indexes 8 to 10, the offsets used below.
  EXPECT_EQ(StampLength(strLine), 13u) << strLine;
  EXPECT_EQ(Message(strLine), "o.TST n=-12 002.2 z%");
  // "[%06u:%03u] ": the milliseconds below 1000, the seconds zero-padded to six digits.
  EXPECT_LT(std::stoul(strLine.substr(8, 3)), 1000u);
  EXPECT_EQ(strLine[7], ':');
}

// Each row gives a message, what is kept of it, and whether it raises a report. Trailing line ends
// are stripped as a run, but only one "@" goes, and nothing is stripped after it. A message that
// ends up empty still makes a history line, consisting of the stamp alone.
TEST(LogFormat, LineEndsAndAtSign) {
  struct Case_t {
    const char* pszMsg;
    const char* pszKept;
    bool bAssert;
  } const aCases[] = {
      {"o.plain", "o.plain", false},
      {"o.crlf\r\n", "o.crlf", false},
      {"o.many\n\n\r\r\n", "o.many", false},
      {"o.inner\r\nstays", "o.inner\r\nstays", false},
      {"o.at@", "o.at", true},
      {"o.at then crlf@\r\n", "o.at then crlf", true},   // line ends go first, then the "@"
      {"o.crlf then at\r\n@", "o.crlf then at\r\n", true},  // one "@", nothing after it
      {"o.two@@", "o.two@", true},
      {"o.at@ inside", "o.at@ inside", false},
      {"@", "", true},
      {"\r\n", "", false},
      {"", "", false},
  };
  for (const Case_t& Case : aCases) {
    SCOPED_TRACE(Case.pszMsg);
    // Declared before the log and therefore destroyed after it, so the recorder outlives every
    // call the log makes.
    CheckRecorder_t Rec;
    Log_t Log(LOG_HISTORY, 4, nullptr);
    Log.Printf("%s", Case.pszMsg);
    ASSERT_EQ(Log.HistoryCount(), 1u);
    const std::string strLine = Log.HistoryLine(0);
    ASSERT_EQ(StampLength(strLine), 13u);  // the stamp's blank is never taken for a line end
    EXPECT_EQ(Message(strLine), Case.pszKept);
    EXPECT_EQ(Rec.Texts(), Case.bAssert ? Lines_t{g_pszAssertText} : Lines_t{});
  }
}

// A stamped line of up to 1019 characters stays whole. From 1020 on, its first 1020 characters are
// kept and "..." follows, which gives 1023 whatever the original length. The "@" and line-end
// rules look at the end of the result: with 1020 characters ending in "@", the "@" stays at index
// 1019 but the line now ends in a dot, so nothing is stripped or reported.
TEST(LogFormat, EllipsisFrom1020Characters) {
  const size_t nStamp = CurrentStampLength();
  struct Case_t {
    size_t nLine;      // the stamped line before the ellipsis rule
    const char* pszTail;  // the message's last characters
    size_t nResult;
    bool bEllipsis;
    bool bAssert;
  } const aCases[] = {
      {1019, "", 1019, false, false},
      {1020, "", 1023, true, false},
      {1021, "", 1023, true, false},
      {1023, "", 1023, true, false},
      {5000, "", 1023, true, false},          // cut to the buffer first
      {1019, "@", 1018, false, true},         // the "@" counts before the ellipsis rule
      {1020, "@", 1023, true, false},         // ... and is gone behind "..."
      {1021, "\r\n", 1023, true, false},      // so are line ends
      {1018, "\r\n", 1016, false, false},
  };
  for (const Case_t& Case : aCases) {
    SCOPED_TRACE(testing::Message() << Case.nLine << " " << Case.pszTail);
    // The body is what remains of the wanted total after the stamp and the tail. For 1019 with "@"
    // and a 13-character stamp that is 1019 - 13 - 1 = 1005, and the "o." counts towards it.
    const size_t nBody = Case.nLine - nStamp - std::strlen(Case.pszTail);
    std::string strMsg = "o.";
    while (strMsg.size() < nBody) strMsg += static_cast<char>('a' + strMsg.size() % 26);
    strMsg += Case.pszTail;
    CheckRecorder_t Rec;
    Log_t Log(LOG_HISTORY, 4, nullptr);
    Log.Printf("%s", strMsg.c_str());
    const std::string strLine = Log.HistoryLine(0);
    EXPECT_EQ(strLine.size(), Case.nResult);
    if (Case.bEllipsis) {
      EXPECT_EQ(strLine.substr(1020), "...");
      // The kept part must match character by character. The body cycles through the alphabet, so
      // a shifted or overwritten stretch would show up, which a run of one letter would hide.
      EXPECT_EQ(strLine.substr(nStamp, 1020 - nStamp), strMsg.substr(0, 1020 - nStamp));
    } else {
      // Without an ellipsis only the tail may be missing: 1018 - 13 = 1005 message characters for
      // the "@" row, exactly its body.
      EXPECT_EQ(strLine.substr(nStamp), strMsg.substr(0, Case.nResult - nStamp));
    }
    EXPECT_EQ(Rec.Texts(), Case.bAssert ? Lines_t{g_pszAssertText} : Lines_t{});
  }
}

// The first argument alone overruns the buffer, so neither the 7 nor "tail" may appear in the
// line.
TEST(LogFormat, CutMessageWithSeveralArgumentsStaysTerminated) {
  const std::string strLong(2000, 'q');
  Log_t Log(LOG_HISTORY, 4, nullptr);
  Log.Printf("o.%s%d%s", strLong.c_str(), 7, "tail");
  const std::string strLine = Log.HistoryLine(0);
  EXPECT_EQ(strLine.size(), 1023u);
  // The search starts behind the stamp, whose own digits may contain a 7.
  EXPECT_EQ(strLine.find('7', StampLength(strLine)), std::string::npos);
  EXPECT_EQ(strLine.substr(1017), "qqq...");
}

// The formatter gives up on a conversion it cannot make: a wide string the C locale has no
// characters for (glibc fails there, MinGW leaves them out). What it wrote before stays, marker
// included, and the line is counted by it.
TEST(LogFormat, FailedConversionKeepsTheTextBeforeIt) {
  Log_t Log(LOG_HISTORY, 4, nullptr);
  Log.Printf("!.IO cannot open %ls", L"\u4e2d\u6587.txt");
  ASSERT_EQ(Log.HistoryCount(), 1u);
  const std::string strMsg = Message(Log.HistoryLine(0));
  EXPECT_EQ(strMsg.substr(0, 17), "!.IO cannot open ") << strMsg;
  EXPECT_EQ(Log.Warnings(), 1u);
}

TEST(LogFormat, CopiedAndFormattedMessagesAgree) {
  // A text without conversions and a lone "%s" are copied; anything else is formatted.
  const size_t nStamp = CurrentStampLength();
  // These texts must stay free of "%", because the third call below passes each one as the format
  // itself.
  std::vector<std::string> vTexts = {"o.short", "o.crlf\r\n", "o.at@", "", "x.TST ] !. both"};
  for (size_t nLine : {1019, 1020, 1023, 1024, 3000}) vTexts.push_back(std::string(nLine - nStamp, 'k'));
  // One "@" row at the longest length that escapes the ellipsis: 1005 letters and the "@" make
  // 1019 with a 13-character stamp, so the "@" is still last and is reported.
  vTexts.push_back(std::string(1019 - nStamp - 1, 'k') + "@");
  void (Log_t::*pPrintf)(const char*, ...) = &Log_t::Printf;  // a text as the format itself
  for (const std::string& strText : vTexts) {
    SCOPED_TRACE(strText.substr(0, 20));
    CheckRecorder_t Rec;
    Log_t Log(LOG_HISTORY, 4, nullptr);
    Log.Printf("%s", strText.c_str());
    // The empty second argument leaves the text as it is but makes the format more than a lone
    // "%s", so this call takes the formatting path.
    Log.Printf("%s%s", strText.c_str(), "");
    (Log.*pPrintf)(strText.c_str());
    // Only the messages are compared, since the three lines may carry different stamps.
    const Lines_t vMsgs = Messages(History(Log));
    EXPECT_EQ(vMsgs[0], vMsgs[1]);
    EXPECT_EQ(vMsgs[0], vMsgs[2]);
    // The three calls must agree on reporting too: a text ending in "@" gives three reports, one
    // per call, and the others give none.
    EXPECT_EQ(Rec.Texts().size() % 3, 0u);
    // For the empty text strText[0] is the terminating null character, which std::string allows to
    // be read.
    EXPECT_EQ(Log.Warnings(), strText[0] == 'x' ? 3u : 0u);
  }
  CheckRecorder_t Rec;
  Log_t Log(LOG_HISTORY, 4, nullptr);
  // volatile keeps the compiler from knowing that the pointer is null, so it can neither warn
  // about the calls nor rewrite them. What is printed for null is left open; both paths just have
  // to print the same.
  const char* volatile pszNull = nullptr;
  Log.Printf("%s", pszNull);  // printed by the formatter, as it prints a null string
  Log.Printf("%s%s", pszNull, "");
  Log.Printf("o.%%s stays");
  // "%c" with 0 puts a null character into the formatted text, and the line ends there.
  Log.Printf("o.cut%chere", 0);
  const Lines_t vMsgs = Messages(History(Log));
  EXPECT_EQ(vMsgs[0], vMsgs[1]);
  EXPECT_EQ(vMsgs[2], "o.%s stays");
  EXPECT_EQ(vMsgs[3], "o.cut");
}

// A marker is "] x." or "] !." anywhere in the finished line. A stamp ends in "] ", so a stamped
// message that begins with "x." completes one, while the same text written without a stamp does
// not. Each kind counts at most once per line, but one line can count as both a warning and an
// error.
TEST(LogClassify, MarkersAfterAStampEnd) {
  struct Case_t {
    const char* pszText;
    bool bPrintf;  // stamped by Printf, or written as it is
    unsigned uWarnings;
    unsigned uErrors;
  } const aCases[] = {
      {"x.TST error", true, 0, 1},
      {"x.TST error", false, 0, 0},  // no stamp, no "] x."
      {"!.TST warning", true, 1, 0},
      {"!.TST warning", false, 0, 0},
      {"o.TST info", true, 0, 0},
      {"o.TST quoting ] !. in the middle", true, 1, 0},
      {"o.TST quoting ] x. in the middle", false, 0, 1},
      {"] !. and ] x. both", false, 1, 1},
      {"x.TST ] !. both", true, 1, 1},
      {"x.TST ] x. twice counts once", true, 0, 1},
      {"o.TST ]!. needs the blank", false, 0, 0},
      {"o.TST ] ! . needs the dot", false, 0, 0},
      {"o.TST ] X. upper case", false, 0, 0},
      {"o.TST ends in ] x", false, 0, 0},
      {"o.TST ends in ]", false, 0, 0},
      {"]] !.", false, 1, 0},
  };
  for (const Case_t& Case : aCases) {
    SCOPED_TRACE(testing::Message() << Case.pszText << (Case.bPrintf ? " (Printf)" : " (Write)"));
    CheckRecorder_t Rec;
    Log_t Log(LOG_HISTORY | LOG_ASSERT, 4, nullptr);
    if (Case.bPrintf)
      Log.Printf("%s", Case.pszText);
    else
      Log.Write(Case.pszText, false);
    EXPECT_EQ(Log.Warnings(), Case.uWarnings);
    EXPECT_EQ(Log.Errors(), Case.uErrors);
    // LOG_ASSERT reports each warning or error line once, whatever it is.
    const bool bMarked = Case.uWarnings || Case.uErrors;
    EXPECT_EQ(Rec.Texts(), bMarked ? Lines_t{g_pszAssertText} : Lines_t{});
    EXPECT_EQ(Log.HistoryCount(), 1u);
  }
}

// The two causes are independent: the "x." marker under LOG_ASSERT gives one report and the
// trailing "@" another, so this line yields two. The "@" is still removed.
TEST(LogClassify, AssertFlagAndAtSignReportSeparately) {
  CheckRecorder_t Rec;
  Log_t Log(LOG_HISTORY | LOG_ASSERT, 4, nullptr);
  Log.Printf("x.TST both@");
  EXPECT_EQ(Rec.Texts(), (Lines_t{g_pszAssertText, g_pszAssertText}));
  EXPECT_EQ(Message(Log.HistoryLine(0)), "x.TST both");
  EXPECT_EQ(Log.Errors(), 1u);
  Rec.Clear();
  // Here the report comes from the second argument alone: the line has no marker and no "@", and
  // it is kept without a stamp.
  Log.Write("o.TST asked", true);
  EXPECT_EQ(Rec.Texts(), Lines_t{g_pszAssertText});
  EXPECT_EQ(Log.HistoryLine(1), std::string("o.TST asked"));
}

// The limit is one less than the number of lines kept, so a limit of 0 still keeps the newest
// line. With five lines, a limit of 2 drops o.1 and o.2, while a limit of 4 is just enough to keep
// them all.
TEST(LogHistory, KeepsTheLimitPlusOneNewestLines) {
  struct Case_t {
    unsigned uLimit;
    Lines_t vKept;
  } const aCases[] = {
      {2, {"o.3", "o.4", "o.5"}},
      {0, {"o.5"}},
      {4, {"o.1", "o.2", "o.3", "o.4", "o.5"}},
      {9, {"o.1", "o.2", "o.3", "o.4", "o.5"}},
  };
  for (const Case_t& Case : aCases) {
    SCOPED_TRACE(Case.uLimit);
    Log_t Log(LOG_HISTORY, Case.uLimit, nullptr);
    for (int i = 1; i <= 5; ++i) Log.Printf("o.%d", i);
    EXPECT_EQ(Messages(History(Log)), Case.vKept);
  }
}

TEST(LogHistory, LimitTwoAfterFourLinesKeepsTwoToFour) {
  Log_t Log(LOG_HISTORY, 2, nullptr);
  for (int i = 1; i <= 4; ++i) Log.Printf("o.line %d", i);
  EXPECT_EQ(Messages(History(Log)), (Lines_t{"o.line 2", "o.line 3", "o.line 4"}));
  // Three lines are left at indexes 0 to 2, and an index past the end gives null.
  EXPECT_EQ(Log.HistoryLine(3), nullptr);
}

// Classification does not depend on any output, so the counts rise even though the line goes
// nowhere.
TEST(LogHistory, WithoutTheFlagNothingIsKeptButLinesAreCounted) {
  Log_t Log(0, 8, nullptr);
  Log.Printf("!.TST warning");
  Log.Printf("x.TST error");
  EXPECT_EQ(Log.HistoryCount(), 0u);
  EXPECT_EQ(Log.Warnings(), 1u);
  EXPECT_EQ(Log.Errors(), 1u);
}

TEST(LogDefault, GetLogKeepsHistoryOnlyAndOpensNoFile) {
  // A file left by an earlier run would otherwise fail the last check.
  std::remove("zt.log");
  Log_t& Log = zt::sys::GetLog();
  EXPECT_EQ(&Log, &zt::sys::GetLog());
  // The log is shared by the whole process, so the count is compared with its earlier value. The
  // step of one needs a history that is not yet full.
  const unsigned uBefore = Log.HistoryCount();
  Log.Printf("o.TST default");
  EXPECT_EQ(Log.HistoryCount(), uBefore + 1);
  // 1100 lines overfill the history whatever it held before. 1025 is a limit of 1024 plus one, and
  // the newest line sits at the last index, 1024.
  for (int i = 0; i < 1100; ++i) Log.Printf("o.TST line %d", i);
  EXPECT_EQ(Log.HistoryCount(), 1025u);
  EXPECT_EQ(Message(Log.HistoryLine(1024)), "o.TST line 1099");
  EXPECT_FALSE(zt::test::FileExists("zt.log"));
}

// ---- binding -----------------------------------------------------------------------------------

TEST(LogBind, HandsOverTheHistoryWithItsStampsAndTheAppLogCountsIt) {
  Log_t App(LOG_HISTORY, 16, nullptr);
  Log_t Src(LOG_HISTORY, 16, nullptr);
  App.Printf("o.APP first");
  Src.Printf("!.SRC warning");
  Src.Printf("x.SRC error");
  Src.Printf("o.SRC info");
  // Copied before the binding, which empties the source's history.
  const Lines_t vSrcLines = History(Src);
  EXPECT_EQ(Src.Warnings(), 1u);

  Src.Bind(&App);
  EXPECT_EQ(Src.HistoryCount(), 0u);
  // The lines handed over are appended behind what the application log already holds; they are not
  // sorted in by stamp.
  Lines_t vExpected = {App.HistoryLine(0)};
  vExpected.insert(vExpected.end(), vSrcLines.begin(), vSrcLines.end());
  EXPECT_EQ(History(App), vExpected);  // the same lines, stamps and all
  EXPECT_EQ(App.Warnings(), 1u);
  EXPECT_EQ(App.Errors(), 1u);

  // While bound every line goes to the application log only; the source's counts stay.
  Src.Printf("x.SRC later");
  Src.Write("o.SRC unstamped", false);
  EXPECT_EQ(Src.HistoryCount(), 0u);
  EXPECT_EQ(Messages(History(App)).back(), "o.SRC unstamped");
  // Six is one line of its own, three handed over and two passed on while bound. The two errors
  // are the one handed over and the later one.
  EXPECT_EQ(App.HistoryCount(), 6u);
  EXPECT_EQ(App.Errors(), 2u);
  EXPECT_EQ(Src.Errors(), 1u);
}

TEST(LogBind, SelfAndTheCurrentAppLogChangeNothing) {
  Log_t App(LOG_HISTORY, 16, nullptr);
  Log_t Src(LOG_HISTORY, 16, nullptr);
  Src.Printf("o.SRC kept");
  Src.Bind(&Src);
  EXPECT_EQ(Messages(History(Src)), Lines_t{"o.SRC kept"});
  Src.Bind(&App);
  Src.Bind(&App);
  EXPECT_EQ(Messages(History(App)), Lines_t{"o.SRC kept"});
  Src.Bind(&Src);  // still bound to App
  Src.Printf("o.SRC next");
  EXPECT_EQ(Messages(History(App)), (Lines_t{"o.SRC kept", "o.SRC next"}));
}

TEST(LogBind, UnbindingReturnsToTheOwnOutputsWithAnEmptyHistory) {
  Log_t App(LOG_HISTORY, 16, nullptr);
  Log_t Src(LOG_HISTORY, 16, nullptr);
  Src.Printf("o.SRC before");
  Src.Bind(&App);
  Src.Printf("!.SRC bound");
  Src.Bind(nullptr);
  Src.Printf("!.SRC after");
  EXPECT_EQ(Messages(History(Src)), Lines_t{"!.SRC after"});
  // The count is 1 and not 2 because the warning printed while bound was counted by App alone.
  EXPECT_EQ(Src.Warnings(), 1u);
  EXPECT_EQ(Messages(History(App)), (Lines_t{"o.SRC before", "!.SRC bound"}));
  Src.Bind(nullptr);  // not bound: nothing happens
  // Binding again hands over only what was kept since.
  Src.Bind(&App);
  EXPECT_EQ(Messages(History(App)), (Lines_t{"o.SRC before", "!.SRC bound", "!.SRC after"}));
}

TEST(LogBind, MovingToAnotherAppLogLeavesTheFirst) {
  auto pFirst = std::make_unique<Log_t>(LOG_HISTORY, 16, nullptr);
  Log_t Second(LOG_HISTORY, 16, nullptr);
  Log_t Src(LOG_HISTORY, 16, nullptr);
  Src.Bind(pFirst.get());
  // Moving has to take Src off the first log's list of sources as well; otherwise destroying the
  // first log would unbind it from Second.
  Src.Bind(&Second);
  Src.Printf("o.SRC to second");
  pFirst.reset();  // must not unbind Src from Second
  Src.Printf("o.SRC still second");
  EXPECT_EQ(Messages(History(Second)), (Lines_t{"o.SRC to second", "o.SRC still second"}));
  EXPECT_EQ(Src.HistoryCount(), 0u);
}

// A line from Leaf passes through Mid without being kept there and is stored and counted at Top.
// Destroying Mid has to cut both links: its own to Top and Leaf's to it.
TEST(LogBind, ChainsPassLinesThrough) {
  Log_t Top(LOG_HISTORY, 16, nullptr);
  auto pMid = std::make_unique<Log_t>(LOG_HISTORY, 16, nullptr);
  Log_t Leaf(LOG_HISTORY, 16, nullptr);
  Leaf.Bind(pMid.get());
  pMid->Bind(&Top);
  Leaf.Printf("x.LEAF up");
  EXPECT_EQ(Messages(History(Top)), Lines_t{"x.LEAF up"});
  EXPECT_EQ(Top.Errors(), 1u);
  pMid.reset();
  // Mid's summary went to its own outputs; Leaf is back on its own.
  EXPECT_EQ(Top.HistoryCount(), 1u);
  Leaf.Printf("o.LEAF alone");
  EXPECT_EQ(Messages(History(Leaf)), Lines_t{"o.LEAF alone"});
}

// ---- destruction -------------------------------------------------------------------------------

TEST(LogDestroy, SummaryLineFromTheOwnCountsToTheOwnFileOnly) {
  const char* const pszApp = "ztlog_destroy_app.log";
  const char* const pszSrc = "ztlog_destroy_src.log";
  auto pApp = std::make_unique<Log_t>(LOG_HISTORY | LOG_FILE, 16, pszApp);
  Log_t Src(LOG_HISTORY | LOG_FILE, 16, pszSrc);
  // Written to Src's own file and also kept in its history, so the binding hands it over and it
  // ends up in both files. The warning printed after the binding reaches only App's file.
  Src.Printf("x.SRC own error");
  Src.Bind(pApp.get());
  Src.Printf("!.SRC bound warning");
  pApp->Printf("!.APP warning");
  pApp.reset();

  // Read only after the destruction, which is what writes the summary line. Its two warnings and
  // one error include the lines that came from Src.
  const Lines_t vApp = zt::test::SplitLines(zt::test::ReadFile(pszApp));
  ASSERT_EQ(vApp.size(), 4u);
  EXPECT_EQ(Messages(vApp), (Lines_t{"x.SRC own error", "!.SRC bound warning", "!.APP warning",
                                     "o.LOG 2 warning(s), 1 error(s) found."}));
  EXPECT_EQ(StampLength(vApp[3]), 0u);  // the summary carries no stamp
  // The source was unbound first and wrote nothing at that moment.
  EXPECT_EQ(Src.HistoryCount(), 0u);
  EXPECT_EQ(Messages(zt::test::SplitLines(zt::test::ReadFile(pszSrc))), Lines_t{"x.SRC own error"});
  // Src counted only what it wrote on its own: the error before the binding, not the warning
  // during it.
  EXPECT_EQ(Src.Warnings(), 0u);
  EXPECT_EQ(Src.Errors(), 1u);
  Src.Printf("o.SRC on its own");
  EXPECT_EQ(Messages(History(Src)), Lines_t{"o.SRC on its own"});
  std::remove(pszApp);
  std::remove(pszSrc);
}

TEST(LogDestroy, ASourceDestroyedWhileBoundLeavesTheAppLog) {
  const char* const pszSrc = "ztlog_destroy_bound_src.log";
  Log_t App(LOG_HISTORY, 16, nullptr);
  {
    Log_t Src(LOG_HISTORY | LOG_FILE, 16, pszSrc);
    Src.Printf("!.SRC warning");
    Src.Bind(&App);
  }
  // The summary went to the source's own file, not to the application log.
  EXPECT_EQ(Messages(History(App)), Lines_t{"!.SRC warning"});
  EXPECT_EQ(zt::test::SplitLines(zt::test::ReadFile(pszSrc)).back(),
            "o.LOG 1 warning(s), 0 error(s) found.");
  std::remove(pszSrc);
}  // App's destruction must not reach the gone source

TEST(LogDestroy, ManySourcesAreAllUnbound) {
  auto pApp = std::make_unique<Log_t>(LOG_HISTORY, 16, nullptr);
  std::vector<std::unique_ptr<Log_t>> vSrcs;
  for (int i = 0; i < 5; ++i) {
    vSrcs.push_back(std::make_unique<Log_t>(LOG_HISTORY, 16, nullptr));
    vSrcs.back()->Bind(pApp.get());
  }
  // A source destroyed while bound takes itself off App's list, so the destruction of App that
  // follows must unbind the other four and not touch this one.
  vSrcs[2].reset();  // leaves the list in the middle
  pApp.reset();
  for (size_t i = 0; i < vSrcs.size(); ++i) {
    if (!vSrcs[i]) continue;
    vSrcs[i]->Printf("o.SRC %zu", i);
    // The histories were empty when bound, so a count of 1 shows that the line stayed with the
    // source.
    EXPECT_EQ(vSrcs[i]->HistoryCount(), 1u) << i;
  }
}

// A null source raises a report, on adding and on removing alike, but the call still goes on to
// change the list. The destructor therefore has to cope with a null entry, and it adds no report
// of its own.
TEST(LogRegisterSrc, NullIsReportedAndAddedAndDestructionStillEnds) {
  CheckRecorder_t Rec;
  {
    Log_t App(LOG_HISTORY, 16, nullptr);
    App.RegisterSrc(nullptr, true);
    EXPECT_EQ(Rec.Texts(), Lines_t{"pSrc"});
  }  // must neither call through the null entry nor loop on it
  EXPECT_EQ(Rec.Texts(), Lines_t{"pSrc"});
  Rec.Clear();
  Log_t App(LOG_HISTORY, 16, nullptr);
  App.RegisterSrc(nullptr, true);
  App.RegisterSrc(nullptr, false);
  EXPECT_EQ(Rec.Texts(), (Lines_t{"pSrc", "pSrc"}));
}

TEST(LogRegisterSrc, ALogRegisteredWithoutBindingDoesNotStallDestruction) {
  Log_t Other(LOG_HISTORY, 16, nullptr);
  {
    Log_t App(LOG_HISTORY, 16, nullptr);
    // Other is on App's list, twice, without being bound to App. Unbinding it does nothing and so
    // takes no entry off the list; a destructor that waited for the sources to remove themselves
    // would never end.
    App.RegisterSrc(&Other, true);
    App.RegisterSrc(&Other, true);
  }
  Other.Printf("o.OTHER fine");
  EXPECT_EQ(Other.HistoryCount(), 1u);
}

// ---- the guard ---------------------------------------------------------------------------------

namespace {
// A log with no implementation object, as the base part of an implementation object is.
class BareLog_t : public Log_t {
 public:
  // The default constructor leaves the implementation pointer null, so each public call runs into
  // the guard.
  BareLog_t() : Log_t() {}
};
}  // namespace

TEST(LogGuard, EveryOperationReportsAMissingImplementationAndReturns) {
  // The report holds the checked expression as source text, including the quotes around its
  // message.
  const std::string strGuard = "m_pImpl && \"Invalid implementation pointer!\"";
  CheckRecorder_t Rec;
  Log_t Good(LOG_HISTORY, 4, nullptr);
  {
    BareLog_t Bare;
    Log_t& Log = Bare;
    Log.Printf("o.none");
    Log.Write("o.none", true);
    Log.Bind(&Good);
    Log.RegisterSrc(&Good, true);
    EXPECT_EQ(Log.Warnings(), 0u);
    EXPECT_EQ(Log.Errors(), 0u);
    EXPECT_EQ(Log.HistoryCount(), 0u);
    EXPECT_EQ(Log.HistoryLine(0), nullptr);
    // Binding a good log to it unbinds (its implementation is null).
    Good.Bind(&Bare);
  }
  // Eight reports, one for each call made on Bare above. Binding Good to it and destroying it add
  // none.
  EXPECT_EQ(Rec.Texts(), Lines_t(8, strGuard));
  // Good must have come through unbound, so its line lands in its own history.
  Good.Printf("o.good");
  EXPECT_EQ(Good.HistoryCount(), 1u);
}
