// The replaced operators as a program sees them: new-expressions written after the header, the
// standard containers, and every operator form the compiler or a container calls.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "memmgr_probe.h"

// A class with its own operator new, declared before the memory manager's header: after it,
// "operator new" cannot be named.
struct OwnNew_t {
  static void* operator new(std::size_t uSize) { return std::malloc(uSize); }
  static void operator delete(void* p) { std::free(p); }
  int m_n = 3;
};

#include "sys/ztmemmgr.h"  // last: it redefines new

namespace {

using namespace zt::test::memmgr;

using MemMgrOperators = OperatorTest;

std::string SiteFile() {
  char sz[32];
  SiteText(sz, __FILE__);
  return sz;
}

TEST_F(MemMgrOperators, NewExpressionRecordsItsSiteAndTheNextOneTheDefault) {
  int* pInt = new int(7);
  const int nLine = __LINE__ - 1;
  std::vector<char> vBytes(40);  // allocated inside the container, without a site of its own

  Record_t Rec;
  ASSERT_TRUE(FindRecord(pInt, &Rec));
  EXPECT_STREQ(Rec.szFunc, "TestBody");
  EXPECT_EQ(Rec.szFile, SiteFile());
  EXPECT_EQ(Rec.nLine, nLine);
  EXPECT_EQ(Rec.nSize, static_cast<int>(sizeof(int)));
  EXPECT_EQ(Rec.nKind, kNew);

  ASSERT_TRUE(FindRecord(vBytes.data(), &Rec));
  EXPECT_STREQ(Rec.szFunc, "?");
  EXPECT_STREQ(Rec.szFile, "?");
  EXPECT_EQ(Rec.nLine, -1);
  EXPECT_EQ(Rec.nSize, 40);

  EXPECT_EQ(*pInt, 7);
  delete pInt;
  EXPECT_FALSE(FindRecord(pInt, &Rec));
  vBytes = {};
  vBytes.shrink_to_fit();
  ExpectBalanced();
  EXPECT_TRUE(m_Traps.Traps().empty());
}

struct Node_t {
  explicit Node_t(int n) : m_n(n) {}
  int m_n;
  std::string m_str = "a text long enough to need a block of its own";
};

Node_t* MakeNode(bool b) { return b ? new Node_t(1) : new Node_t(2); }

TEST_F(MemMgrOperators, MacroKeepsEveryNewExpressionForm) {
  {
    std::unique_ptr<Node_t> upNode(MakeNode(true));
    std::unique_ptr<Node_t> upOther(MakeNode(false));
    EXPECT_EQ(upNode->m_n + upOther->m_n, 3);
    std::unique_ptr<int[]> upInts(new int[5]{1, 2, 3, 4, 5});
    EXPECT_EQ(upInts[4], 5);
    Record_t Rec;
    ASSERT_TRUE(FindRecord(upInts.get(), &Rec));
    EXPECT_EQ(Rec.nKind, kNewArr);
    EXPECT_EQ(Rec.nSize, static_cast<int>(5 * sizeof(int)));

    int* pNoThrow = new (std::nothrow) int(3);
    ASSERT_TRUE(FindRecord(pNoThrow, &Rec));
    EXPECT_EQ(Rec.nLine, __LINE__ - 2);
    delete pNoThrow;

    // Placement: no allocation, nothing recorded or counted.
    alignas(Node_t) unsigned char aBuf[sizeof(Node_t)];
    const int nAllocs = Allocs();
    Node_t* pPlaced = new (aBuf) Node_t(4);
    EXPECT_EQ(Allocs(), nAllocs + 1);  // only the string member's block
    EXPECT_FALSE(FindRecord(pPlaced, &Rec));
    pPlaced->~Node_t();

    // A new-expression followed by a binary operator, and dereferenced.
    alignas(int) unsigned char aInt[sizeof(int)];
    EXPECT_TRUE(new (aInt) int(2) != nullptr);
    int& nRef = *new int(6);
    ASSERT_TRUE(FindRecord(&nRef, &Rec));
    EXPECT_EQ(Rec.nLine, __LINE__ - 2);
    EXPECT_EQ(nRef, 6);
    delete &nRef;

    char* pEmpty = new char[0];
    char* pEmpty2 = new char[0];
    EXPECT_NE(pEmpty, nullptr);
    EXPECT_NE(pEmpty, pEmpty2);  // every block has its own address
    ASSERT_TRUE(FindRecord(pEmpty, &Rec));
    EXPECT_EQ(Rec.nSize, 0);
    delete[] pEmpty;
    delete[] pEmpty2;
  }
  ExpectBalanced();
  EXPECT_TRUE(m_Traps.Traps().empty());
}

TEST_F(MemMgrOperators, StandardContainersLeaveNoRecordsAndNoTraps) {
  {
    std::vector<std::string> vStrs;
    for (int n = 0; n < 100; ++n) vStrs.push_back(std::string(n, 'x'));
    std::map<int, std::string> mapNames;
    std::unordered_map<std::string, int> mapIds;
    std::list<int> lstInts;
    for (int n = 0; n < 100; ++n) {
      mapNames[n] = vStrs[n];
      mapIds[vStrs[n]] = n;
      lstInts.push_back(n);
    }
    auto spNode = std::make_shared<Node_t>(5);
    std::function<int()> fnBig = [aPad = std::vector<int>(8, 1), spNode] { return aPad[0] + spNode->m_n; };
    EXPECT_EQ(fnBig(), 6);
    EXPECT_GT(NumRecords(), m_nRecords + 300);
    vStrs.erase(vStrs.begin(), vStrs.begin() + 50);
    mapIds.rehash(1024);
  }
  ExpectBalanced();
  EXPECT_TRUE(m_Traps.Traps().empty());
}

struct alignas(64) Wide_t {
  unsigned char a[64];
};

bool Aligned(const void* p, std::size_t uAlign) {
  return reinterpret_cast<std::uintptr_t>(p) % uAlign == 0;
}

TEST_F(MemMgrOperators, AlignedNewExpressionsAndContainersAreTracked) {
  {
    Wide_t* pWide = new Wide_t;
    const int nLine = __LINE__ - 1;
    Wide_t* pWides = new Wide_t[3];
    Wide_t* pWideNoThrow = new (std::nothrow) Wide_t;
    EXPECT_TRUE(Aligned(pWide, 64));
    EXPECT_TRUE(Aligned(pWides, 64));
    EXPECT_TRUE(Aligned(pWideNoThrow, 64));
    Record_t Rec;
    ASSERT_TRUE(FindRecord(pWide, &Rec));
    EXPECT_EQ(Rec.nSize, 64);
    EXPECT_EQ(Rec.nLine, nLine);
    EXPECT_EQ(Rec.nKind, kNewAligned);
    ASSERT_TRUE(FindRecord(pWides, &Rec));
    EXPECT_EQ(Rec.nKind, kNewArrAligned);
    std::memset(pWides, 0xab, 3 * sizeof(Wide_t));
    delete pWide;
    delete[] pWides;
    delete pWideNoThrow;

    std::vector<Wide_t> vWide(10);  // the container's aligned allocation and sized release
    vWide.resize(100);
    EXPECT_TRUE(Aligned(vWide.data(), 64));
  }
  ExpectBalanced();
  EXPECT_TRUE(m_Traps.Traps().empty());
}

// Generic code names the global forms to pass by a class's own operator new.
template <class T, class... Args_T>
T* ConstructAt(void* p, Args_T&&... Args) {
  return ::new (p) T(static_cast<Args_T&&>(Args)...);
}

TEST_F(MemMgrOperators, QualifiedNewExpressionsAreRecordedAsTheOthers) {
  {
    int* pInt = ::new int(5);
    const int nLine = __LINE__ - 1;
    int* pInts = ::new int[3]{1, 2, 3};
    Wide_t* pWide = ::new Wide_t;
    int* pNoThrow = ::new (std::nothrow) int(2);
    Record_t Rec;
    ASSERT_TRUE(FindRecord(pInt, &Rec));
    EXPECT_STREQ(Rec.szFunc, "TestBody");
    EXPECT_EQ(Rec.szFile, SiteFile());
    EXPECT_EQ(Rec.nLine, nLine);
    EXPECT_EQ(Rec.nKind, kNew);
    ASSERT_TRUE(FindRecord(pInts, &Rec));
    EXPECT_EQ(Rec.nLine, nLine + 2);
    EXPECT_EQ(Rec.nKind, kNewArr);
    ASSERT_TRUE(FindRecord(pWide, &Rec));
    EXPECT_EQ(Rec.nKind, kNewAligned);
    EXPECT_TRUE(Aligned(pWide, 64));
    ASSERT_TRUE(FindRecord(pNoThrow, &Rec));
    EXPECT_EQ(Rec.nLine, nLine + 4);
    EXPECT_EQ(*pInt + pInts[2] + *pNoThrow, 10);

    alignas(Node_t) unsigned char aBuf[sizeof(Node_t)];
    Node_t* pPlaced = ConstructAt<Node_t>(aBuf, 8);
    EXPECT_EQ(pPlaced->m_n, 8);
    EXPECT_FALSE(FindRecord(pPlaced, &Rec));
    pPlaced->~Node_t();

    ::delete pInt;
    ::delete[] pInts;
    ::delete pWide;
    ::delete pNoThrow;
  }
  ExpectBalanced();
  EXPECT_TRUE(m_Traps.Traps().empty());
}

// A class that takes its memory elsewhere (OwnNew_t): nothing is recorded, and its site is not
// left for the next allocation, which has none of its own.
TEST_F(MemMgrOperators, ClassWithItsOwnNewLeavesNoSiteBehind) {
  OwnNew_t* pOwn = new OwnNew_t;
  alignas(int) unsigned char aBuf[sizeof(int)];
  int* pPlaced = new (aBuf) int(4);
  std::vector<char> vBytes(16);
  Record_t Rec;
  EXPECT_FALSE(FindRecord(pOwn, &Rec));
  ASSERT_TRUE(FindRecord(vBytes.data(), &Rec));
  EXPECT_STREQ(Rec.szFunc, "?");
  EXPECT_EQ(Rec.nLine, -1);
  EXPECT_EQ(pOwn->m_n + *pPlaced, 7);
  delete pOwn;
}

TEST_F(MemMgrOperators, ReleasingNullCountsButChangesNoRecord) {
  const int nDeallocs = Deallocs();
  ::operator delete(nullptr);
  ::operator delete[](nullptr);
  ::operator delete(nullptr, std::align_val_t{64});
  EXPECT_EQ(Deallocs(), nDeallocs + 3);
  EXPECT_EQ(NumRecords(), m_nRecords);
  EXPECT_TRUE(m_Traps.Traps().empty());
}

// The faulty releases below go through pointers that the compiler cannot see through, or it
// would warn about them.
void (*volatile g_pfnDelete)(void*) noexcept = &::operator delete;
void (*volatile g_pfnDeleteArr)(void*) noexcept = &::operator delete[];

TEST_F(MemMgrOperators, WrongReleaseKindTrapsKeepsTheRecordAndReleasesTheBlock) {
  int* pInts = new int[4];
  int* pInt = new int;
  const int nDeallocs = Deallocs();
  g_pfnDelete(pInts);     // what "delete" does with array memory
  g_pfnDeleteArr(pInt);   // and "delete[]" with a single object
  // Looked at before anything else is allocated: the released blocks' addresses come back soon.
  Record_t RecArr, Rec;
  const bool bArrRecorded = FindRecord(pInts, &RecArr);
  const bool bRecorded = FindRecord(pInt, &Rec);
  const int nDeallocsAfter = Deallocs();
  ForgetRecord(pInts);
  ForgetRecord(pInt);
  ExpectBalanced();

  EXPECT_EQ(m_Traps.Traps(), (std::vector<int>{zt::sys::MM_TRAP_KIND_MISMATCH,
                                               zt::sys::MM_TRAP_KIND_MISMATCH}));
  EXPECT_TRUE(bArrRecorded);  // shown as leaks at exit
  EXPECT_EQ(RecArr.nKind, kNewArr);
  EXPECT_TRUE(bRecorded);
  EXPECT_EQ(Rec.nKind, kNew);
  EXPECT_EQ(nDeallocsAfter, nDeallocs + 2);  // both blocks went back to the system
}

TEST_F(MemMgrOperators, UnknownAddressTrapsAndIsNotReleased) {
  int* pInt = new int(1);
  int* volatile pStale = pInt;
  delete pInt;
  const int nDeallocs = Deallocs();
  g_pfnDelete(pStale);  // a second time: never reaches free (the sanitizers would see it)

  void* pForeign = std::malloc(32);  // not from these operators
  g_pfnDeleteArr(pForeign);
  std::memset(pForeign, 0, 32);  // still valid: it was not released
  std::free(pForeign);

  EXPECT_EQ(Deallocs(), nDeallocs);
  ExpectBalanced();
  EXPECT_EQ(m_Traps.Traps(), (std::vector<int>{zt::sys::MM_TRAP_UNKNOWN_BLOCK,
                                               zt::sys::MM_TRAP_UNKNOWN_BLOCK}));
}

// An allocation made outside a function (a namespace-scope initialiser) has an empty function name.
int* g_pAtNamespaceScope = new int(9);
const int g_nNamespaceLine = __LINE__ - 1;

TEST_F(MemMgrOperators, NamespaceScopeAllocationHasFileAndLine) {
  Record_t Rec;
  ASSERT_TRUE(FindRecord(g_pAtNamespaceScope, &Rec));
  EXPECT_STREQ(Rec.szFunc, "");
  EXPECT_EQ(Rec.szFile, SiteFile());
  EXPECT_EQ(Rec.nLine, g_nNamespaceLine);
}

// Released by the last static destructors, before the exit report.
struct AtNamespaceScopeReleaser_t {
  ~AtNamespaceScopeReleaser_t() { delete g_pAtNamespaceScope; }
} g_AtNamespaceScopeReleaser;

}  // namespace
