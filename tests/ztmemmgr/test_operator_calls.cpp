// The operator forms that a program (or a library) calls by name. Written without the memory
// manager's header: after it, "operator new" cannot be named.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>

#include "memmgr_probe.h"

namespace {

using namespace zt::test::memmgr;
using MemMgrOperatorCalls = OperatorTest;

// An alignment of 1 accepts every address, so the rows that pass 1 put no demand on the pointer.
bool Aligned(const void* p, std::size_t uAlign) {
  return reinterpret_cast<std::uintptr_t>(p) % uAlign == 0;
}

// Walks a table of allocate and release pairs, checking the record of each block while it lives
// and its absence afterwards.
TEST_F(MemMgrOperatorCalls, EveryFormIsTrackedAndReleasedWhereItCameFrom) {
  // Static storage lets the lambdas below use both names without a capture; a capturing lambda
  // would not convert to the plain function pointers in Case_t.
  static const std::align_val_t A256{256};
  static const std::nothrow_t& NoThrow = std::nothrow;
  struct Case_t {
    const char* pszForm;
    void* (*pfnAlloc)();
    void (*pfnRelease)(void*);
    // The kind tells array from single and aligned from plain, but not nothrow: new(7) and new(9,
    // NoThrow) both expect kNew. An explicit alignment of 1 still counts as kNewAligned.
    int nKind;
    // Must equal the size written in both lambdas of the row, since the sized deletes pass it
    // again.
    int nSize;
    std::size_t uAlign;
  } aCases[] = {
      {"new / sized delete", [] { return ::operator new(7); }, [](void* p) { ::operator delete(p, 7); }, kNew, 7, 1},
      {"new[] / sized delete[]", [] { return ::operator new[](8); },
       [](void* p) { ::operator delete[](p, 8); }, kNewArr, 8, 1},
      {"nothrow new / nothrow delete", [] { return ::operator new(9, NoThrow); },
       [](void* p) { ::operator delete(p, NoThrow); }, kNew, 9, 1},
      {"nothrow new[] / nothrow delete[]", [] { return ::operator new[](10, NoThrow); },
       [](void* p) { ::operator delete[](p, NoThrow); }, kNewArr, 10, 1},
      {"aligned new / sized aligned delete", [] { return ::operator new(10, A256); },
       [](void* p) { ::operator delete(p, 10, A256); }, kNewAligned, 10, 256},
      {"aligned new / aligned delete", [] { return ::operator new(3, std::align_val_t{1}); },
       [](void* p) { ::operator delete(p, std::align_val_t{1}); }, kNewAligned, 3, 1},
      {"aligned new[] / sized aligned delete[]", [] { return ::operator new[](4, A256); },
       [](void* p) { ::operator delete[](p, 4, A256); }, kNewArrAligned, 4, 256},
      {"aligned new[] / aligned delete[]", [] { return ::operator new[](6, A256); },
       [](void* p) { ::operator delete[](p, A256); }, kNewArrAligned, 6, 256},
      {"nothrow aligned new / nothrow aligned delete", [] { return ::operator new(5, A256, NoThrow); },
       [](void* p) { ::operator delete(p, A256, NoThrow); }, kNewAligned, 5, 256},
      {"nothrow aligned new[] / nothrow aligned delete[]",
       [] { return ::operator new[](10, A256, NoThrow); },
       [](void* p) { ::operator delete[](p, A256, NoThrow); }, kNewArrAligned, 10, 256},
  };
  for (const Case_t& Case : aCases) {
    void* p = Case.pfnAlloc();
    // Stops the test here, because the memset below would write through a null pointer.
    ASSERT_NE(p, nullptr) << Case.pszForm;
    EXPECT_TRUE(Aligned(p, Case.uAlign)) << Case.pszForm;
    Record_t Rec;
    ASSERT_TRUE(FindRecord(p, &Rec)) << Case.pszForm;
    EXPECT_EQ(Rec.nKind, Case.nKind) << Case.pszForm;
    // The size is the one requested, not rounded up to the alignment: 10 bytes at 256 are recorded
    // as 10.
    EXPECT_EQ(Rec.nSize, Case.nSize) << Case.pszForm;
    EXPECT_STREQ(Rec.szFunc, "?") << Case.pszForm;  // no new-expression: the default site
    // Writes every requested byte while the block is still owned, so it has to be usable to its
    // full size.
    std::memset(p, 0x5a, static_cast<std::size_t>(Case.nSize));
    Case.pfnRelease(p);
    // The block is gone by now; p serves only as the address to look up.
    EXPECT_FALSE(FindRecord(p, &Rec)) << Case.pszForm;
  }
  ExpectBalanced();
  // A release of the wrong kind, such as delete on array memory, would have left a trap.
  EXPECT_TRUE(m_Traps.Traps().empty());
}

}  // namespace
