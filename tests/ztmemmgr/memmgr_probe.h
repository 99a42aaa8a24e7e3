// A view of the memory manager's state for the tests that go through the global operators.
// Nothing here allocates, so probing does not change what is probed.
#pragma once

#include <gtest/gtest.h>

#include <vector>

namespace zt::test::memmgr {

// Allocation kinds as recorded.
constexpr int kNew = 0;
constexpr int kNewArr = 2;
constexpr int kNewAligned = 4;
constexpr int kNewArrAligned = 6;

struct Record_t {
  int nSize;
  int nKind;
  char szFunc[32];
  char szFile[32];
  int nLine;
};

bool FindRecord(const void* p, Record_t* pRec);  // false when p is not recorded
unsigned NumRecords();
int TrackedBytes();
int Allocs();
int Deallocs();
// Drops the record of p without releasing anything (tidies up after a test that leaves one).
void ForgetRecord(const void* p);
// The site text of a path as recorded.
void SiteText(char* pszDst, const char* pszSrc);

// Counts traps instead of stopping while it lives.
class TrapRecorder_t {
 public:
  TrapRecorder_t();
  ~TrapRecorder_t();
  TrapRecorder_t(const TrapRecorder_t&) = delete;
  TrapRecorder_t& operator=(const TrapRecorder_t&) = delete;
  std::vector<int> Traps() const;  // the reasons (zt::sys::MemTrap_t), in order
  void Clear();
};

// Counts traps and remembers the program's tracker state at the start of a test.
class OperatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_nRecords = NumRecords();
    m_nBytes = TrackedBytes();
    m_nLeaks = Allocs() - Deallocs();
  }
  // The program's tracker and counts are back where they were.
  void ExpectBalanced() {
    EXPECT_EQ(NumRecords(), m_nRecords);
    EXPECT_EQ(TrackedBytes(), m_nBytes);
    EXPECT_EQ(Allocs() - Deallocs(), m_nLeaks);
  }
  TrapRecorder_t m_Traps;
  unsigned m_nRecords = 0;
  int m_nBytes = 0;
  int m_nLeaks = 0;
};

}  // namespace zt::test::memmgr
