// SPDX-License-Identifier: Zlib
// The memory manager's file-local parts, on instances of their own, and the probe that the other
// test files use to look at the program's tracker. The module source is compiled into this file;
// the test program therefore runs with the replaced operators, GoogleTest included.
#include "sys/ztmemmgr.cpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "memmgr_probe.h"

namespace zt::sys {
namespace {

// Drops a record without releasing anything, keeping the byte count right.
struct TrackerTestAccess_t {
  static void Forget(Tracker_t& Tracker, const void* p) {
    if (Tracker_t::Rec_t* pRec = Tracker.FindRec(p)) Tracker.Drop(pRec);
  }
  static std::size_t Slots(const Tracker_t& Tracker) { return Tracker.Slots(); }
};

}  // namespace
}  // namespace zt::sys

// ---- probe --------------------------------------------------------------------------------------

namespace zt::test::memmgr {

namespace {
int g_aTraps[64];
int g_nTraps = 0;
void CountTrap(int nTrap) {
  if (g_nTraps < 64) g_aTraps[g_nTraps] = nTrap;
  ++g_nTraps;
}
}  // namespace

bool FindRecord(const void* p, Record_t* pRec) {
  sys::Tracker_t::ValT_t Val;
  if (!sys::TheTracker().Find(p, &Val)) return false;
  pRec->nSize = Val.m_nSize;
  pRec->nKind = Val.m_nKind;
  std::memcpy(pRec->szFunc, Val.m_Site.szFunc, sizeof pRec->szFunc);
  std::memcpy(pRec->szFile, Val.m_Site.szFile, sizeof pRec->szFile);
  pRec->nLine = Val.m_Site.nLine;
  return true;
}
unsigned NumRecords() { return sys::TheTracker().GetNum(); }
int TrackedBytes() { return static_cast<int>(sys::TheTracker().GetSize()); }
int Allocs() { return sys::g_Stats.m_nAllocs; }
int Deallocs() { return sys::g_Stats.m_nDeallocs; }
void ForgetRecord(const void* p) {
  sys::TrackerTestAccess_t::Forget(sys::TheTracker(), p);
}
void SiteText(char* pszDst, const char* pszSrc) { sys::CopyTail(pszDst, pszSrc, sys::kSiteText); }

TrapRecorder_t::TrapRecorder_t() {
  Clear();
  sys::SetMemTrapHook(&CountTrap);
}
TrapRecorder_t::~TrapRecorder_t() { sys::SetMemTrapHook(nullptr); }
std::vector<int> TrapRecorder_t::Traps() const {
  return std::vector<int>(g_aTraps, g_aTraps + (g_nTraps < 64 ? g_nTraps : 64));
}
void TrapRecorder_t::Clear() { g_nTraps = 0; }

}  // namespace zt::test::memmgr

// ---- test program -------------------------------------------------------------------------------

// GoogleTest tears itself down before the exit report. On Windows it keeps a few blocks until the
// process ends (the critical sections of its static mutexes and its thread-local registry): the
// report lists them, and ztmemmgr_test.exit_report checks that nothing else is there. So the trap
// that follows the report only counts here.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const int nResult = RUN_ALL_TESTS();
  zt::sys::SetMemTrapHook([](int nTrap) { std::fprintf(stderr, "memory manager trap %d at exit\n", nTrap); });
  return nResult;
}

// ---- tests --------------------------------------------------------------------------------------

namespace zt::sys {
namespace {

using test::memmgr::TrapRecorder_t;

Site_t MakeSite(const char* pszFunc, const char* pszFile, int nLine) {
  SetAllocSite(pszFunc, pszFile, nLine);
  const Site_t Site = g_Site;
  ResetSite();
  return Site;
}

// What a report function writes, read back.
template <class Fn>
std::string Capture(Fn&& fnWrite) {
  std::FILE* pFile = std::tmpfile();
  EXPECT_NE(pFile, nullptr);
  if (!pFile) return {};
  fnWrite(pFile);
  std::rewind(pFile);
  std::string str;
  for (int c; (c = std::fgetc(pFile)) != EOF;) str += static_cast<char>(c);
  std::fclose(pFile);
  return str;
}

std::string ReadFile(const char* pszName) {
  std::FILE* pFile = std::fopen(pszName, "r");
  if (!pFile) return "<missing>";
  std::string str;
  for (int c; (c = std::fgetc(pFile)) != EOF;) str += static_cast<char>(c);
  std::fclose(pFile);
  return str;
}

bool Exists(const char* pszName) {
  struct stat St;
  return ::stat(pszName, &St) == 0;
}

// The module name of this test program, restored after each test that changes it.
constexpr const char* kTestModule = "ztmemmgr_test";
struct ModuleName_t {
  ModuleName_t() { SetModuleName(kTestModule); }
} g_ModuleName;

class MemMgrInternals : public ::testing::Test {
 protected:
  void TearDown() override { SetModuleName(kTestModule); }
  TrapRecorder_t m_Traps;
};

TEST_F(MemMgrInternals, CopyTailKeepsShortTextsAndTheEndOfLongOnes) {
  struct Case_t {
    const char* pszSrc;
    const char* pszExpected;
  } aCases[] = {
      {"", ""},
      {"main", "main"},
      {"0123456789012345678901234567890", "0123456789012345678901234567890"},  // 31: whole
      {"01234567890123456789012345678901", "...4567890123456789012345678901"},  // 32: cut
      {"/home/dev/projects/engine/src/ap.cpp", "...v/projects/engine/src/ap.cpp"},  // 36
  };
  for (const Case_t& Case : aCases) {
    char sz[40];
    std::memset(sz, '#', sizeof sz);
    CopyTail(sz, Case.pszSrc, kSiteText);
    EXPECT_STREQ(sz, Case.pszExpected) << Case.pszSrc;
    EXPECT_EQ(sz[32], '#') << "wrote past the 32-character field";
  }
}

TEST_F(MemMgrInternals, SetAllocSiteStartsFromTheDefaultSite) {
  SetAllocSite("Func", "/home/dev/projects/engine/src/ap.cpp", 42);
  EXPECT_STREQ(g_Site.szFunc, "Func");
  EXPECT_STREQ(g_Site.szFile, "...v/projects/engine/src/ap.cpp");
  EXPECT_EQ(g_Site.nLine, 42);
  SetAllocSite(nullptr, "b.cpp", 7);  // a null name leaves "?", not the previous name
  EXPECT_STREQ(g_Site.szFunc, "?");
  EXPECT_STREQ(g_Site.szFile, "b.cpp");
  SetAllocSite("F", nullptr, 0);
  EXPECT_STREQ(g_Site.szFile, "?");
  ResetSite();
}

TEST_F(MemMgrInternals, StatsCountAllocationsReleasesAndThePeak) {
  Stats_t Stats;
  Stats.OnAlloc();
  Stats.OnAlloc();
  Stats.OnAlloc();
  Stats.OnFree();
  Stats.OnFree();
  Stats.OnAlloc();  // 2 alive: below the peak of 3
  EXPECT_EQ(Stats.m_nAllocs, 4);
  EXPECT_EQ(Stats.m_nDeallocs, 2);
  EXPECT_EQ(Stats.m_nMaxAllocs, 3);
  EXPECT_EQ(Stats.GetLeaks(), 2);
  Stats.OnFree();
  Stats.OnFree();
  Stats.OnFree();  // a released null pointer counts too
  EXPECT_EQ(Stats.GetLeaks(), -1);
}

// A long session passes 2^31 allocations: the counts go on as 32-bit counters that wrap, and the
// live count, the peak and the leaks stay right across the wrap.
TEST_F(MemMgrInternals, StatsCountsWrapAndKeepTheLiveCountRight) {
  Stats_t Stats;
  Stats.m_nAllocs = INT_MAX - 1;
  Stats.m_nDeallocs = INT_MAX - 3;
  Stats.m_nMaxAllocs = 3;
  Stats.OnAlloc();  // INT_MAX: 3 alive
  Stats.OnAlloc();  // wraps: 4 alive, a new peak
  EXPECT_EQ(Stats.m_nAllocs, INT_MIN);
  EXPECT_EQ(Stats.m_nMaxAllocs, 4);
  EXPECT_EQ(Stats.GetLeaks(), 4);
  for (int n = 0; n < 4; ++n) Stats.OnFree();  // the releases wrap too
  EXPECT_EQ(Stats.m_nDeallocs, INT_MIN);
  EXPECT_EQ(Stats.GetLeaks(), 0);
  Stats.OnFree();  // a released null pointer
  EXPECT_EQ(Stats.GetLeaks(), -1);
  Stats.OnAlloc();
  EXPECT_EQ(Stats.m_nMaxAllocs, 4);
}

TEST_F(MemMgrInternals, KindTableAcceptsOnlyTheFourPairs) {
  const int aPairs[][2] = {{MM_NEW, MM_DELETE},
                           {MM_NEW_ARR, MM_DELETE_ARR},
                           {MM_NEW_ALIGNED, MM_DELETE_ALIGNED},
                           {MM_NEW_ARR_ALIGNED, MM_DELETE_ARR_ALIGNED}};
  for (int nAlloc = 0; nAlloc < 8; ++nAlloc)
    for (int nRelease = 0; nRelease < 8; ++nRelease) {
      bool bPair = false;
      for (const auto& aPair : aPairs) bPair |= aPair[0] == nAlloc && aPair[1] == nRelease;
      EXPECT_EQ(IsKindPair(nAlloc, nRelease), bPair) << nAlloc << " " << nRelease;
    }
}

void* Addr(std::uintptr_t u) { return reinterpret_cast<void*>(u); }

// The report's address column: 8 digits with 32-bit pointers, 16 with 64-bit ones, and its rules
// as wide as they are.
const bool g_b64 = sizeof(void*) > 4;
const std::string g_strAddr1000 = g_b64 ? "0x0000000000001000" : "0x00001000";
const std::string g_strAddrRule = g_b64 ? "--------------------" : "------------";

TEST_F(MemMgrInternals, PeakSizeIsTheHighestSumOfLiveBlocks) {
  Tracker_t Tracker;
  Tracker.Add(Addr(0x100), 4, MM_NEW, g_DefaultSite);
  Tracker.Add(Addr(0x200), 8, MM_NEW, g_DefaultSite);
  Tracker.Add(Addr(0x300), 16, MM_NEW, g_DefaultSite);
  EXPECT_TRUE(Tracker.Remove(Addr(0x200), MM_DELETE));
  Tracker.Add(Addr(0x400), 2, MM_NEW, g_DefaultSite);
  EXPECT_EQ(Tracker.GetMaxSize(), 28);
  EXPECT_EQ(Tracker.GetSize(), 22);
  EXPECT_EQ(Tracker.GetNum(), 3u);
  EXPECT_TRUE(m_Traps.Traps().empty());
}

// Live blocks of more than 2^31 bytes in all (64-bit programs have them): the sum and its peak
// hold them, and the report gives the peak in full.
TEST_F(MemMgrInternals, SizesAddUpBeyondTwoGigabytes) {
  SetModuleName("unit");
  Tracker_t Tracker;
  for (std::uintptr_t u = 1; u <= 3; ++u) Tracker.Add(Addr(0x1000 * u), 1500000000, MM_NEW, g_DefaultSite);
  EXPECT_EQ(Tracker.GetSize(), 4500000000ll);
  EXPECT_EQ(Tracker.GetMaxSize(), 4500000000ll);
  const std::string str = Capture([&](std::FILE* p) { Tracker.Report(p); });
  EXPECT_NE(str.find("|    Max allocated memory size | 4500.00 MB |\n"), std::string::npos) << str;
  for (std::uintptr_t u = 1; u <= 3; ++u) EXPECT_TRUE(Tracker.Remove(Addr(0x1000 * u), MM_DELETE));
  Tracker.Add(Addr(0x1000), 8, MM_NEW, g_DefaultSite);
  EXPECT_EQ(Tracker.GetSize(), 8);
  EXPECT_EQ(Tracker.GetMaxSize(), 4500000000ll);
  EXPECT_TRUE(m_Traps.Traps().empty());
}

TEST_F(MemMgrInternals, AddResetsTheSiteAndKeepsItsOwnCopy) {
  Tracker_t Tracker;
  SetAllocSite("Maker", "maker.cpp", 12);
  Tracker.Add(Addr(0x100), 4, MM_NEW, g_Site);
  EXPECT_STREQ(g_Site.szFunc, "?");
  EXPECT_STREQ(g_Site.szFile, "?");
  EXPECT_EQ(g_Site.nLine, -1);
  Tracker_t::ValT_t Val;
  ASSERT_TRUE(Tracker.Find(Addr(0x100), &Val));
  EXPECT_STREQ(Val.m_Site.szFunc, "Maker");
  EXPECT_STREQ(Val.m_Site.szFile, "maker.cpp");
  EXPECT_EQ(Val.m_Site.nLine, 12);
}

TEST_F(MemMgrInternals, RemoveChecksTheBlockAndItsKind) {
  Tracker_t Tracker;
  Tracker.Add(Addr(0x100), 4, MM_NEW, g_DefaultSite);
  Tracker.Add(Addr(0x200), 16, MM_NEW_ARR, g_DefaultSite);

  EXPECT_TRUE(Tracker.Remove(nullptr, MM_DELETE));  // null: nothing to check, nothing changes
  EXPECT_TRUE(m_Traps.Traps().empty());

  EXPECT_FALSE(Tracker.Remove(Addr(0x300), MM_DELETE));  // unknown: not to be released
  EXPECT_EQ(m_Traps.Traps(), std::vector<int>{MM_TRAP_UNKNOWN_BLOCK});

  m_Traps.Clear();
  EXPECT_TRUE(Tracker.Remove(Addr(0x200), MM_DELETE));  // array as single: released, record stays
  EXPECT_TRUE(Tracker.Remove(Addr(0x100), MM_DELETE_ARR));
  EXPECT_EQ(m_Traps.Traps(), (std::vector<int>{MM_TRAP_KIND_MISMATCH, MM_TRAP_KIND_MISMATCH}));
  EXPECT_EQ(Tracker.GetNum(), 2u);
  EXPECT_EQ(Tracker.GetSize(), 20);

  // Those releases gave the blocks back: a release of the right form now finds no block.
  m_Traps.Clear();
  EXPECT_FALSE(Tracker.Remove(Addr(0x200), MM_DELETE_ARR));
  EXPECT_FALSE(Tracker.Remove(Addr(0x100), MM_DELETE));
  EXPECT_EQ(m_Traps.Traps(), (std::vector<int>{MM_TRAP_UNKNOWN_BLOCK, MM_TRAP_UNKNOWN_BLOCK}));
  EXPECT_EQ(Tracker.GetNum(), 2u);
  EXPECT_EQ(Tracker.GetSize(), 20);

  // New blocks at the addresses keep the old records; a release of their form drops them.
  m_Traps.Clear();
  Tracker.Add(Addr(0x200), 16, MM_NEW_ARR, g_DefaultSite);
  Tracker.Add(Addr(0x100), 4, MM_NEW, g_DefaultSite);
  EXPECT_TRUE(Tracker.Remove(Addr(0x200), MM_DELETE_ARR));
  EXPECT_TRUE(Tracker.Remove(Addr(0x100), MM_DELETE));
  EXPECT_TRUE(m_Traps.Traps().empty());
  EXPECT_EQ(Tracker.GetNum(), 0u);
  EXPECT_EQ(Tracker.GetSize(), 0);
}

TEST_F(MemMgrInternals, NullBlockTrapsAndIsRecorded) {
  Tracker_t Tracker;
  Tracker.Add(nullptr, 12, MM_NEW, MakeSite("F", "f.cpp", 3));
  EXPECT_EQ(m_Traps.Traps(), std::vector<int>{MM_TRAP_NULL_BLOCK});
  Tracker_t::ValT_t Val;
  ASSERT_TRUE(Tracker.Find(nullptr, &Val));
  EXPECT_EQ(Val.m_nSize, 12);
  EXPECT_EQ(Tracker.GetNum(), 1u);
}

TEST_F(MemMgrInternals, RecordedAddressKeepsItsOldRecord) {
  Tracker_t Tracker;
  Tracker.Add(Addr(0x100), 4, MM_NEW_ARR, MakeSite("Old", "old.cpp", 1));
  Tracker.Add(Addr(0x100), 8, MM_NEW, MakeSite("New", "new.cpp", 2));
  EXPECT_TRUE(m_Traps.Traps().empty());
  Tracker_t::ValT_t Val;
  ASSERT_TRUE(Tracker.Find(Addr(0x100), &Val));
  EXPECT_STREQ(Val.m_Site.szFunc, "Old");
  EXPECT_EQ(Val.m_nKind, MM_NEW_ARR);
  EXPECT_EQ(Tracker.GetSize(), 4);  // only recorded blocks count
  EXPECT_TRUE(Tracker.Remove(Addr(0x100), MM_DELETE_ARR));
  EXPECT_EQ(Tracker.GetSize(), 0);
}

// A released address is unknown until a new block comes to it; records of many blocks, released
// in a scrambled order, stay findable while their neighbours in the table go.
TEST_F(MemMgrInternals, ReleasedAddressesAreUnknownUntilTakenAgain) {
  Tracker_t Tracker;
  Tracker_t::ValT_t Val;
  Tracker.Add(Addr(0x100), 4, MM_NEW, MakeSite("First", "a.cpp", 1));
  Tracker.Add(Addr(0x200), 8, MM_NEW, g_DefaultSite);
  EXPECT_TRUE(Tracker.Remove(Addr(0x100), MM_DELETE));
  EXPECT_FALSE(Tracker.Find(Addr(0x100), &Val));
  EXPECT_EQ(Tracker.GetNum(), 1u);
  EXPECT_FALSE(Tracker.Remove(Addr(0x100), MM_DELETE));  // released twice
  EXPECT_EQ(m_Traps.Traps(), std::vector<int>{MM_TRAP_UNKNOWN_BLOCK});
  EXPECT_EQ(Capture([&](std::FILE* p) { Tracker.Report(p); }).find("00100 |"), std::string::npos);

  Tracker.Add(Addr(0x100), 16, MM_NEW_ARR, MakeSite("Second", "b.cpp", 2));  // the same address
  ASSERT_TRUE(Tracker.Find(Addr(0x100), &Val));
  EXPECT_STREQ(Val.m_Site.szFunc, "Second");
  EXPECT_EQ(Val.m_nSize, 16);
  EXPECT_EQ(Val.m_nKind, MM_NEW_ARR);
  EXPECT_EQ(Tracker.GetNum(), 2u);
  EXPECT_EQ(Tracker.GetSize(), 24);

  // Addresses 16 bytes apart, as a heap hands them out; every third one of its own site.
  constexpr std::uintptr_t kBlocks = 5000;
  const auto fnAddr = [](std::uintptr_t u) { return Addr(0x1000000 + 16 * u); };
  for (std::uintptr_t u = 0; u < kBlocks; ++u) {
    char szFunc[32];
    std::snprintf(szFunc, sizeof szFunc, "F%u", static_cast<unsigned>(u / 3));
    Tracker.Add(fnAddr(u), 1, MM_NEW, MakeSite(szFunc, "many.cpp", static_cast<int>(u / 3)));
  }
  EXPECT_EQ(Tracker.GetNum(), 2u + kBlocks);
  std::vector<bool> vbGone(kBlocks);
  for (std::uintptr_t u = 0; u < kBlocks; ++u) {
    const std::uintptr_t uAt = u * 7919 % kBlocks;  // a permutation: 7919 is prime
    EXPECT_TRUE(Tracker.Remove(fnAddr(uAt), MM_DELETE));
    vbGone[uAt] = true;
    if (u % 1000 != 999) continue;
    for (std::uintptr_t uCheck = 0; uCheck < kBlocks; ++uCheck) {
      const bool bFound = Tracker.Find(fnAddr(uCheck), &Val);
      ASSERT_EQ(bFound, !vbGone[uCheck]) << uCheck;
      if (!bFound) continue;
      ASSERT_EQ(Val.m_Site.nLine, static_cast<int>(uCheck / 3)) << uCheck;
      ASSERT_EQ(std::atoi(Val.m_Site.szFunc + 1), static_cast<int>(uCheck / 3)) << uCheck;
    }
  }
  EXPECT_EQ(Tracker.GetNum(), 2u);
  EXPECT_EQ(Tracker.GetSize(), 24);
  EXPECT_EQ(Tracker.GetMaxSize(), 5024);

  // Other addresses over the released ones, and a churn of three rounds.
  for (int nRound = 0; nRound < 3; ++nRound) {
    for (std::uintptr_t u = 0; u < kBlocks; ++u)
      Tracker.Add(fnAddr(kBlocks * (nRound + 1) + u), 2, MM_NEW_ARR, g_DefaultSite);
    for (std::uintptr_t u = 0; u < kBlocks; ++u)
      ASSERT_TRUE(Tracker.Find(fnAddr(kBlocks * (nRound + 1) + u), &Val)) << nRound << " " << u;
    ASSERT_FALSE(Tracker.Find(fnAddr(kBlocks * nRound), &Val));
    for (std::uintptr_t u = 0; u < kBlocks; ++u)
      ASSERT_TRUE(Tracker.Remove(fnAddr(kBlocks * (nRound + 1) + u), MM_DELETE_ARR));
  }
  EXPECT_EQ(Tracker.GetNum(), 2u);
  EXPECT_EQ(Tracker.GetSize(), 24);
  EXPECT_TRUE(Tracker.Find(Addr(0x200), &Val));
  EXPECT_TRUE(Tracker.Find(Addr(0x100), &Val));
  EXPECT_EQ(m_Traps.Traps().size(), 1u);
}

// After a peak of 10^5 blocks the table shrinks back step by step as blocks go, keeps every live
// record with its site, and grows again for the next peak.
TEST_F(MemMgrInternals, TableShrinksAfterAPeakAndKeepsTheLiveRecords) {
  Tracker_t Tracker;
  Tracker_t::ValT_t Val;
  constexpr std::uintptr_t kPeak = 100000, kKept = 50;
  const auto fnAddr = [](std::uintptr_t u) { return Addr(0x4000000 + 32 * u); };
  const auto fnKept = [](std::uintptr_t u) { return u % (kPeak / kKept) == 7; };
  for (int nRound = 0; nRound < 2; ++nRound) {
    for (std::uintptr_t u = 0; u < kPeak; ++u)
      if (nRound == 0 || !fnKept(u))
        Tracker.Add(fnAddr(u), 1, MM_NEW, MakeSite("Peak", "peak.cpp", static_cast<int>(u % 1000)));
    const std::size_t uPeakSlots = TrackerTestAccess_t::Slots(Tracker);
    EXPECT_GE(uPeakSlots, 2 * kPeak);
    for (std::uintptr_t u = 0; u < kPeak; ++u) {
      const std::uintptr_t uAt = u * 7919 % kPeak;  // a scrambled order
      if (!fnKept(uAt)) {
        ASSERT_TRUE(Tracker.Remove(fnAddr(uAt), MM_DELETE)) << uAt;
      }
    }
    EXPECT_EQ(Tracker.GetNum(), kKept);
    EXPECT_EQ(Tracker.GetSize(), static_cast<int>(kKept));
    EXPECT_LE(TrackerTestAccess_t::Slots(Tracker), 1024u) << "peak table of " << uPeakSlots;
    for (std::uintptr_t u = 0; u < kPeak; ++u) {
      ASSERT_EQ(Tracker.Find(fnAddr(u), &Val), fnKept(u)) << nRound << " " << u;
      if (!fnKept(u)) continue;
      ASSERT_EQ(Val.m_Site.nLine, static_cast<int>(u % 1000));
      ASSERT_STREQ(Val.m_Site.szFunc, "Peak");
    }
  }
  EXPECT_TRUE(m_Traps.Traps().empty());
}

TEST_F(MemMgrInternals, FormatSizeUsesDecimalUnits) {
  struct Case_t {
    int nSize;
    const char* pszText;
  } aCases[] = {{0, "0 B"},          {999, "999 B"},           {1000, "1.00 KB"},
                {1536, "1.54 KB"},   {999999, "1000.00 KB"},   {1000000, "1.00 MB"},
                {-5, "-5 B"},        {INT_MAX, "2147.48 MB"}};
  for (const Case_t& Case : aCases) EXPECT_STREQ(FormatSize(Case.nSize), Case.pszText) << Case.nSize;
}

TEST_F(MemMgrInternals, ModuleNameIsCutOrTheFunctionsAddress) {
  SetModuleName("0123456789012345678901234567890123456789");
  EXPECT_STREQ(GetModuleName(), "0123456789012345678901234567890");
  SetModuleName(nullptr);
  const char* pszName = GetModuleName();
  // The whole address of GetModuleName: "0x" and a pointer's worth of lowercase hex digits.
  ASSERT_EQ(std::strncmp(pszName, "0x", 2), 0) << pszName;
  const std::string strDigits = pszName + 2;
  EXPECT_EQ(strDigits.size(), 2 * sizeof(void*)) << pszName;
  EXPECT_EQ(strDigits.find_first_not_of("0123456789abcdef"), std::string::npos) << pszName;
  EXPECT_EQ(std::strtoull(strDigits.c_str(), nullptr, 16),
            static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(&GetModuleName)))
      << pszName;
  EXPECT_EQ(GetModuleName(), pszName);  // filled once, then kept
}

const char kStatsLeaks[] =
    "+--------------------------------------------+\n"
    "| ZorT' MEMORY MANAGER (basic stats)         |\n"
    "| module: unit                               |\n"
    "+--------------------------------+-----------+\n"
    "|    Total number of allocations | 5         |\n"
    "|  Total number of deallocations | 3         |\n"
    "|      Max number of allocations | 4         |\n"
    "|                Number of leaks | 2       ! |\n"
    "+--------------------------------+-----------+\n";

TEST_F(MemMgrInternals, StatsReportLayout) {
  SetModuleName("unit");
  Stats_t Stats;
  Stats.m_nAllocs = 5;
  Stats.m_nDeallocs = 3;
  Stats.m_nMaxAllocs = 4;
  EXPECT_EQ(Capture([&](std::FILE* p) { Stats.Report(p); }), kStatsLeaks);

  // More releases than allocations: a negative count and no mark; wide counts push the border.
  Stats.m_nAllocs = 1;
  Stats.m_nDeallocs = 4;
  Stats.m_nMaxAllocs = 1234567890;
  const std::string str = Capture([&](std::FILE* p) { Stats.Report(p); });
  EXPECT_NE(str.find("|      Max number of allocations | 1234567890 |\n"), std::string::npos) << str;
  EXPECT_NE(str.find("|                Number of leaks | -3        |\n"), std::string::npos) << str;
}

const char kTrackerHead[] =
    "\n"
    "+------------------------------------------+\n"
    "| ZorT' MEMORY MANAGER (tracking details)  |\n"
    "| module: unit                             |\n"
    "+------------------------------+-----------+\n";

TEST_F(MemMgrInternals, TrackerReportListsBlocksByAscendingAddress) {
  SetModuleName("unit");
  const std::uintptr_t uHigh = g_b64 ? static_cast<std::uintptr_t>(0x123456789ab0ull) : 0x89ab0u;
  Tracker_t Tracker;
  Tracker.Add(Addr(uHigh), 1536, MM_NEW_ARR, MakeSite("main", "/home/dev/projects/engine/src/ap.cpp", 7));
  Tracker.Add(Addr(0x1000), 8, MM_NEW, MakeSite("SomeFunc", "demo.cpp", 10));
  const std::string strExpected =
      std::string(kTrackerHead) +
      "|    Max allocated memory size | 1.54 KB   |\n"
      "|              Number of leaks | 2       ! |\n"
      "+------------------------------+--+--------+---------------------------------+" +
      g_strAddrRule + "+-----------+\n"
      "|                        demo.cpp | 10     | SomeFunc                        | " +
      g_strAddr1000 + " | 8 B       |\n"
      "| ...v/projects/engine/src/ap.cpp | 7      | main                            | " +
      (g_b64 ? "0x0000123456789ab0" : "0x00089ab0") + " | 1.54 KB   |\n"
      "+---------------------------------+--------+---------------------------------+" +
      g_strAddrRule + "+-----------+\n";
  EXPECT_EQ(Capture([&](std::FILE* p) { Tracker.Report(p); }), strExpected);
}

TEST_F(MemMgrInternals, AllReleasedReportHasNoDetailTable) {
  SetModuleName("unit");
  Tracker_t Tracker;
  Tracker.Add(Addr(0x1000), 1000000, MM_NEW, g_DefaultSite);
  EXPECT_TRUE(Tracker.Remove(Addr(0x1000), MM_DELETE));
  const std::string strExpected = std::string(kTrackerHead) +
                                  "|    Max allocated memory size | 1.00 MB   |\n"
                                  "|              Number of leaks | 0         |\n"
                                  "+------------------------------+-----------+\n";
  EXPECT_EQ(Capture([&](std::FILE* p) { Tracker.Report(p); }), strExpected);
}

TEST_F(MemMgrInternals, ReportFileHoldsBothTables) {
  SetModuleName("unit");
  std::remove("zt_mmgr_unit.log");
  Stats_t Stats;
  Tracker_t Tracker;
  EXPECT_FALSE(WriteReportOf(Stats, Tracker));  // nothing alive: no leaks
  std::string str = ReadFile("zt_mmgr_unit.log");
  EXPECT_EQ(str.rfind("+--------------------------------------------+\n", 0), 0u) << str;
  const std::string strEnd =
      "|              Number of leaks | 0         |\n+------------------------------+-----------+\n";
  EXPECT_EQ(str.substr(str.size() - strEnd.size()), strEnd) << str;

  Stats.OnAlloc();
  EXPECT_TRUE(WriteReportOf(Stats, Tracker));  // a leak in the counts alone
  Stats.OnFree();
  Tracker.Add(Addr(0x1000), 1, MM_NEW, g_DefaultSite);
  EXPECT_TRUE(WriteReportOf(Stats, Tracker));  // a record alone
  str = ReadFile("zt_mmgr_unit.log");
  EXPECT_NE(str.find("+------------------------------+--+--------+----"), std::string::npos) << str;
  EXPECT_NE(str.find("\n|                               ? | -1     | ?                               | " +
                     g_strAddr1000 + " | 1 B       |\n"),
            std::string::npos)
      << str;
  Stats.OnFree();
  Stats.OnFree();
  Tracker_t Empty;
  EXPECT_FALSE(WriteReportOf(Stats, Empty));  // negative leaks are no leaks
  std::remove("zt_mmgr_unit.log");
  EXPECT_TRUE(m_Traps.Traps().empty());
}

// Where a path component is a regular file no file can be created, whoever runs the test.
TEST_F(MemMgrInternals, UnwritableReportWritesNothingAndDoesNotTrap) {
  std::FILE* pBlocker = std::fopen("zt_mmgr_blocker", "w");
  ASSERT_NE(pBlocker, nullptr);
  std::fclose(pBlocker);
  SetModuleName("blocker/x");
  Stats_t Stats;
  Stats.OnAlloc();
  EXPECT_FALSE(WriteReportOf(Stats, TheTracker()));
  WriteReport();  // the program's own report, with GoogleTest's blocks alive
  EXPECT_TRUE(m_Traps.Traps().empty());
  EXPECT_FALSE(Exists("zt_mmgr_blocker/x.log"));
  std::remove("zt_mmgr_blocker");
}

// The report is closed before the trap: at the trap the file is complete.
long FileSize(const char* pszName) {
  std::FILE* pFile = std::fopen(pszName, "rb");
  if (!pFile) return -1;
  std::fseek(pFile, 0, SEEK_END);
  const long nSize = std::ftell(pFile);
  std::fclose(pFile);
  return nSize;
}
long g_nSizeAtTrap = -1;
void MeasureAtTrap(int) { g_nSizeAtTrap = FileSize("zt_mmgr_atexit.log"); }

TEST_F(MemMgrInternals, ExitReportTrapsAfterClosingTheFile) {
  SetModuleName("atexit");
  int* volatile pLeak = static_cast<int*>(::operator new(sizeof(int)));  // at least one record
  const MemTrapHook_t pOld = SetMemTrapHook(&MeasureAtTrap);
  g_nSizeAtTrap = -1;
  WriteReport();
  SetMemTrapHook(pOld);
  ::operator delete(pLeak);
  const std::string str = ReadFile("zt_mmgr_atexit.log");
  EXPECT_GT(g_nSizeAtTrap, 0);
  EXPECT_EQ(g_nSizeAtTrap, FileSize("zt_mmgr_atexit.log"));
  EXPECT_NE(str.find("| module: atexit "), std::string::npos);
  const std::string strBottom =
      "+---------------------------------+--------+---------------------------------+" +
      g_strAddrRule + "+-----------+\n";
  EXPECT_EQ(str.substr(str.size() - strBottom.size()), strBottom);
  std::remove("zt_mmgr_atexit.log");
}

// The system allocator failing: counted, trapped, recorded as a null block; the nothrow forms
// return null, the others throw std::bad_alloc (a new-expression never checks for null).
TEST_F(MemMgrInternals, FailedMallocTrapsAndRecordsNull) {
  using namespace test::memmgr;
  const int nAllocs = Allocs();
  const unsigned nRecords = NumRecords();
  void* (*const pfnOld)(std::size_t) = g_pfnMalloc;
  g_pfnMalloc = [](std::size_t) -> void* { return nullptr; };
  SetAllocSite("Failing", "failing.cpp", 5);
  // Through a pointer, so that the compiler cannot drop the call with its unused result.
  void* (*volatile pfnNew)(std::size_t) = &::operator new;
  bool bThrown = false;
  try {
    (void)pfnNew(24);
  } catch (const std::bad_alloc&) {
    bThrown = true;
  }
  void* pArr = ::operator new[](8, std::nothrow);
  void* pAligned = ::operator new(8, std::align_val_t{64}, std::nothrow);
  g_pfnMalloc = pfnOld;
  const int nAllocsAfter = Allocs();
  const unsigned nRecordsAfter = NumRecords();
  Record_t Rec;
  const bool bRecorded = FindRecord(nullptr, &Rec);  // the first one: the second keeps it
  // Tidy up: the null record goes, and the counts balance again.
  ForgetRecord(nullptr);
  RawFree(nullptr);
  RawFree(nullptr);
  RawFree(nullptr);

  EXPECT_TRUE(bThrown);
  EXPECT_EQ(pArr, nullptr);
  EXPECT_EQ(pAligned, nullptr);
  EXPECT_EQ(m_Traps.Traps(),
            (std::vector<int>{MM_TRAP_NULL_BLOCK, MM_TRAP_NULL_BLOCK, MM_TRAP_NULL_BLOCK}));
  EXPECT_EQ(nAllocsAfter, nAllocs + 3);
  EXPECT_EQ(nRecordsAfter, nRecords + 1);
  ASSERT_TRUE(bRecorded);
  EXPECT_EQ(Rec.nSize, 24);
  EXPECT_STREQ(Rec.szFunc, "Failing");
}


// Every allocation form against every release form. A release of the wrong family (single or
// array, plain or aligned) traps as a kind mismatch and keeps the record; whatever the release
// form, the system allocator gets back exactly the block it handed out.
void* g_pLastMalloc = nullptr;
void* g_pWrongFree = nullptr;
int g_nFrees = 0;
void* RecordingMalloc(std::size_t uSize) { return g_pLastMalloc = std::malloc(uSize); }
void CheckingFree(void* p) {
  ++g_nFrees;
  if (p == g_pLastMalloc)
    std::free(p);
  else
    g_pWrongFree = p;  // not released: it is no block of malloc's
}

TEST_F(MemMgrInternals, EveryReleaseFormOfAnotherFamilyTrapsAndFreesTheRightBlock) {
  static const std::align_val_t A64{64};
  static const std::nothrow_t& NoThrow = std::nothrow;
  enum { kArray = 1, kAligned = 2 };  // family bits
  struct AllocForm_t {
    const char* pszForm;
    int nFamily;
    void* (*pfn)(std::size_t);
  } aAllocs[] = {
      {"new", 0, [](std::size_t u) { return ::operator new(u); }},
      {"nothrow new", 0, [](std::size_t u) { return ::operator new(u, NoThrow); }},
      {"new[]", kArray, [](std::size_t u) { return ::operator new[](u); }},
      {"nothrow new[]", kArray, [](std::size_t u) { return ::operator new[](u, NoThrow); }},
      {"aligned new", kAligned, [](std::size_t u) { return ::operator new(u, A64); }},
      {"nothrow aligned new", kAligned, [](std::size_t u) { return ::operator new(u, A64, NoThrow); }},
      {"aligned new[]", kArray | kAligned, [](std::size_t u) { return ::operator new[](u, A64); }},
      {"nothrow aligned new[]", kArray | kAligned,
       [](std::size_t u) { return ::operator new[](u, A64, NoThrow); }},
  };
  struct ReleaseForm_t {
    const char* pszForm;
    int nFamily;
    void (*pfn)(void*, std::size_t);
  } aReleases[] = {
      {"delete", 0, [](void* p, std::size_t) { ::operator delete(p); }},
      {"sized delete", 0, [](void* p, std::size_t u) { ::operator delete(p, u); }},
      {"nothrow delete", 0, [](void* p, std::size_t) { ::operator delete(p, NoThrow); }},
      {"delete[]", kArray, [](void* p, std::size_t) { ::operator delete[](p); }},
      {"sized delete[]", kArray, [](void* p, std::size_t u) { ::operator delete[](p, u); }},
      {"nothrow delete[]", kArray, [](void* p, std::size_t) { ::operator delete[](p, NoThrow); }},
      {"aligned delete", kAligned, [](void* p, std::size_t) { ::operator delete(p, A64); }},
      {"sized aligned delete", kAligned, [](void* p, std::size_t u) { ::operator delete(p, u, A64); }},
      {"nothrow aligned delete", kAligned,
       [](void* p, std::size_t) { ::operator delete(p, A64, NoThrow); }},
      {"aligned delete[]", kArray | kAligned, [](void* p, std::size_t) { ::operator delete[](p, A64); }},
      {"sized aligned delete[]", kArray | kAligned,
       [](void* p, std::size_t u) { ::operator delete[](p, u, A64); }},
      {"nothrow aligned delete[]", kArray | kAligned,
       [](void* p, std::size_t) { ::operator delete[](p, A64, NoThrow); }},
  };
  using namespace test::memmgr;
  const unsigned nRecords = NumRecords();
  const int nLeaks = Allocs() - Deallocs();
  void* (*const pfnOldMalloc)(std::size_t) = g_pfnMalloc;
  void (*const pfnOldFree)(void*) = g_pfnFree;
  for (const AllocForm_t& Alloc : aAllocs) {
    for (const ReleaseForm_t& Rel : aReleases) {
      const std::string strCase = std::string(Alloc.pszForm) + " / " + Rel.pszForm;
      m_Traps.Clear();
      g_pWrongFree = nullptr;
      g_nFrees = 0;
      g_pfnMalloc = &RecordingMalloc;  // for this block only
      g_pfnFree = &CheckingFree;
      void* p = Alloc.pfn(24);
      Rel.pfn(p, 24);
      g_pfnMalloc = pfnOldMalloc;
      g_pfnFree = pfnOldFree;
      // Looked at before the next allocation, which may take the address over.
      Record_t Rec;
      const bool bRecorded = FindRecord(p, &Rec);
      ForgetRecord(p);
      const bool bMatch = Alloc.nFamily == Rel.nFamily;
      EXPECT_EQ(g_pWrongFree, nullptr) << strCase << ": free got a wrong address";
      EXPECT_EQ(g_nFrees, 1) << strCase;
      EXPECT_EQ(bRecorded, !bMatch) << strCase;
      EXPECT_EQ(m_Traps.Traps(), bMatch ? std::vector<int>{} : std::vector<int>{MM_TRAP_KIND_MISMATCH})
          << strCase;
    }
  }
  EXPECT_EQ(NumRecords(), nRecords);
  EXPECT_EQ(Allocs() - Deallocs(), nLeaks);
}


// After a mismatched release the record stays while its block is gone, and a new block of the other
// layout may come to the same address (its own record is dropped). Its release still frees it as it
// was allocated.
alignas(64) unsigned char g_aArena[256];
void* g_pArenaNext = nullptr;
void* g_pArenaFreed = nullptr;
void* ArenaMalloc(std::size_t) { return g_pArenaNext; }
void ArenaFree(void* p) { g_pArenaFreed = p; }

TEST_F(MemMgrInternals, BlockAtAStillRecordedAddressIsFreedAsItWasAllocated) {
  using namespace test::memmgr;
  void* (*const pfnOldMalloc)(std::size_t) = g_pfnMalloc;
  void (*const pfnOldFree)(void*) = g_pfnFree;
  g_pfnMalloc = &ArenaMalloc;
  g_pfnFree = &ArenaFree;
  void* const pAddr = g_aArena + 64;
  g_pArenaNext = pAddr;
  void* pPlain = ::operator new(24);
  ::operator delete(pPlain, std::align_val_t{64});  // mismatch: freed, the plain record stays
  void* const pFreedPlain = g_pArenaFreed;
  g_pArenaNext = g_aArena;  // the aligned block's base: its aligned address is the same
  void* pAligned = ::operator new(24, std::align_val_t{64});
  g_pArenaFreed = nullptr;
  ::operator delete(pAligned, std::align_val_t{64});  // the old plain record: a mismatch again
  void* const pFreedAligned = g_pArenaFreed;
  g_pfnMalloc = pfnOldMalloc;
  g_pfnFree = pfnOldFree;
  Record_t Rec;
  const bool bRecorded = FindRecord(pAddr, &Rec);
  ForgetRecord(pAddr);

  EXPECT_EQ(pPlain, pAddr);
  EXPECT_EQ(pAligned, pAddr);
  EXPECT_EQ(pFreedPlain, pAddr);
  EXPECT_EQ(pFreedAligned, static_cast<void*>(g_aArena));
  ASSERT_TRUE(bRecorded);
  EXPECT_EQ(Rec.nKind, kNew);
  EXPECT_EQ(m_Traps.Traps(), (std::vector<int>{MM_TRAP_KIND_MISMATCH, MM_TRAP_KIND_MISMATCH}));
}

// A release of the wrong family gives the block back to the system and leaves its record as a
// leak: a second release of that address, of whichever form, is a release of a block that is gone.
// It traps as an unknown block and never reaches free again (which would free the block twice).
int g_nArenaFrees = 0;
void CountingArenaFree(void* p) {
  g_pArenaFreed = p;
  ++g_nArenaFrees;
}

TEST_F(MemMgrInternals, BlockReleasedWithTheWrongFormIsNotReleasedAgain) {
  using namespace test::memmgr;
  static const std::align_val_t A64{64};
  struct Case_t {
    const char* pszCase;
    void* (*pfnNew)();
    void (*pfnWrong)(void*);
    void (*pfnAgain)(void*);
    int nKind;
  };
  const Case_t aCases[] = {
      {"new, delete[], delete", [] { return ::operator new(24); },
       [](void* p) { ::operator delete[](p); }, [](void* p) { ::operator delete(p); }, kNew},
      {"new[], delete, delete[]", [] { return ::operator new[](24); },
       [](void* p) { ::operator delete(p); }, [](void* p) { ::operator delete[](p); }, kNewArr},
      {"new[], delete, delete", [] { return ::operator new[](24); },
       [](void* p) { ::operator delete(p); }, [](void* p) { ::operator delete(p); }, kNewArr},
      {"aligned new, delete, aligned delete", [] { return ::operator new(24, A64); },
       [](void* p) { ::operator delete(p); }, [](void* p) { ::operator delete(p, A64); },
       kNewAligned},
  };
  for (const Case_t& Case : aCases) {
    m_Traps.Clear();
    void* (*const pfnOldMalloc)(std::size_t) = g_pfnMalloc;
    void (*const pfnOldFree)(void*) = g_pfnFree;
    g_pfnMalloc = &ArenaMalloc;
    g_pfnFree = &CountingArenaFree;
    g_pArenaNext = g_aArena;
    g_pArenaFreed = nullptr;
    g_nArenaFrees = 0;
    const int nDeallocs = Deallocs();
    void* const p = Case.pfnNew();
    Case.pfnWrong(p);
    const int nFreesAfterWrong = g_nArenaFrees;
    Case.pfnAgain(p);
    g_pfnMalloc = pfnOldMalloc;
    g_pfnFree = pfnOldFree;
    const int nDeallocsAfter = Deallocs();
    Record_t Rec;
    const bool bRecorded = FindRecord(p, &Rec);
    ForgetRecord(p);

    EXPECT_EQ(nFreesAfterWrong, 1) << Case.pszCase;
    EXPECT_EQ(g_nArenaFrees, 1) << Case.pszCase;  // the block went back to the system once
    EXPECT_EQ(g_pArenaFreed, static_cast<void*>(g_aArena)) << Case.pszCase;
    EXPECT_EQ(nDeallocsAfter, nDeallocs + 1) << Case.pszCase;
    EXPECT_EQ(m_Traps.Traps(), (std::vector<int>{MM_TRAP_KIND_MISMATCH, MM_TRAP_UNKNOWN_BLOCK}))
        << Case.pszCase;
    EXPECT_TRUE(bRecorded) << Case.pszCase;  // still shown as a leak
    if (bRecorded) {
      EXPECT_EQ(Rec.nKind, Case.nKind) << Case.pszCase;
    }
  }
}

}  // namespace
}  // namespace zt::sys
