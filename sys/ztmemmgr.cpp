// Memory manager: the replaced global operators, the two layers under them (counts and the block
// table) and the exit report.
//
// Nothing here allocates through the operators it replaces: blocks and the table's memory come
// from malloc, and all state but the table is constant-initialised, so the operators work from the
// very first allocation of the process.
#include <cinttypes>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>

#include "sys/ztdebugbreak.h"

#define ZT_MEMMGR_NO_NEW_MACRO
#include "sys/ztmemmgr.h"

namespace zt::sys {
namespace {

// ---- allocation kinds ---------------------------------------------------------------------------

// The aligned forms lay their blocks out differently (see AllocateAligned), so they are kinds of
// their own: a block must go back through the family it came from.
enum {
  MM_NEW = 0,
  MM_DELETE = 1,
  MM_NEW_ARR = 2,
  MM_DELETE_ARR = 3,
  MM_NEW_ALIGNED = 4,
  MM_DELETE_ALIGNED = 5,
  MM_NEW_ARR_ALIGNED = 6,
  MM_DELETE_ARR_ALIGNED = 7,
};

// The accepted (allocation kind, release kind) pairs.
constexpr int g_aKindPairs[4][2] = {{MM_NEW, MM_DELETE},
                                    {MM_NEW_ARR, MM_DELETE_ARR},
                                    {MM_NEW_ALIGNED, MM_DELETE_ALIGNED},
                                    {MM_NEW_ARR_ALIGNED, MM_DELETE_ARR_ALIGNED}};

// The allocation kind that pairs with a release kind.
int PairedAllocKind(int nReleaseKind) {
  for (const auto& aPair : g_aKindPairs)
    if (aPair[1] == nReleaseKind) return aPair[0];
  return MM_NEW;
}

bool IsAlignedKind(int nAllocKind) {
  return nAllocKind == MM_NEW_ALIGNED || nAllocKind == MM_NEW_ARR_ALIGNED;
}

bool IsKindPair(int nAllocKind, int nReleaseKind) {
  for (const auto& aPair : g_aKindPairs)
    if (aPair[0] == nAllocKind && aPair[1] == nReleaseKind) return true;
  return false;
}

// ---- traps and the system allocator (both replaceable by tests) ---------------------------------

MemTrapHook_t g_pTrapHook = nullptr;
void* (*g_pfnMalloc)(std::size_t) = [](std::size_t uSize) { return std::malloc(uSize); };
void (*g_pfnFree)(void*) = [](void* p) { std::free(p); };

// A macro, so that a debugger stops in the function whose check failed. Without a debugger the
// trap ends the process before the runtime flushes the C streams: what the program printed to a
// file or a pipe is written out first.
#define ZT_MEMMGR_TRAP(nTrap)                  \
  do {                                         \
    std::fflush(nullptr);                      \
    if (g_pTrapHook)                           \
      g_pTrapHook(nTrap);                      \
    else                                       \
      ZT_DEBUG_BREAK();                        \
  } while (0)

// ---- site ---------------------------------------------------------------------------------------

constexpr unsigned kSiteText = 31;  // characters of a site text, terminator not included

// Copies pszSrc whole when it has at most uMax characters, otherwise "..." and its last uMax - 3
// characters, so that the end of a path (the file name) survives. uMax >= 3.
void CopyTail(char* pszDst, const char* pszSrc, unsigned uMax) {
  const std::size_t uLen = std::strlen(pszSrc);
  if (uLen <= uMax) {
    std::memcpy(pszDst, pszSrc, uLen + 1);
    return;
  }
  std::memcpy(pszDst, "...", 3);
  std::memcpy(pszDst + 3, pszSrc + uLen - (uMax - 3), uMax - 3 + 1);
}

struct Site_t {
  char szFunc[kSiteText + 1] = "?";
  char szFile[kSiteText + 1] = "?";
  int nLine = -1;
};

constexpr Site_t g_DefaultSite{};
Site_t g_Site;
bool g_bSiteSet = false;  // g_Site holds a site that no allocation took yet

void ResetSite() {
  g_Site = g_DefaultSite;
  g_bSiteSet = false;
}

// ---- basic layer --------------------------------------------------------------------------------

struct Stats_t {
  int m_nAllocs = 0;
  int m_nDeallocs = 0;
  int m_nMaxAllocs = 0;

  void OnAlloc() {
    ++m_nAllocs;
    const int nAlive = m_nAllocs - m_nDeallocs;
    if (nAlive > m_nMaxAllocs) m_nMaxAllocs = nAlive;
  }
  void OnFree() { ++m_nDeallocs; }
  int GetLeaks() const { return m_nAllocs - m_nDeallocs; }
  void Report(std::FILE* pFile) const;
};

Stats_t g_Stats;

// ---- tracking layer -----------------------------------------------------------------------------

// Node memory straight from malloc, so the table never passes through the replaced operators
// (never counted, never recorded, no recursion). Single nodes are kept on a free list and malloc'd
// in chunks: a node per malloc call would cost as much as the block it records, and nodes side by
// side keep the table's walks in fewer cache lines. Chunks go back to free when the last node has.
template <class T>
struct Alloc_T {
  using value_type = T;

  Alloc_T() noexcept = default;
  template <class U>
  Alloc_T(const Alloc_T<U>&) noexcept {}

  T* allocate(std::size_t uCount) {
    if (uCount != 1) return static_cast<T*>(Malloc(uCount * sizeof(T)));
    if (!s_pFree) AddChunk();
    FreeNode_t* pNode = s_pFree;
    s_pFree = pNode->pNext;
    ++s_uUsed;
    return reinterpret_cast<T*>(pNode);
  }
  void deallocate(T* p, std::size_t uCount) noexcept {
    if (uCount != 1) {
      std::free(p);
      return;
    }
    FreeNode_t* pNode = reinterpret_cast<FreeNode_t*>(p);
    pNode->pNext = s_pFree;
    s_pFree = pNode;
    if (--s_uUsed == 0) ReleaseChunks();
  }
template <class U>
  void construct(U* p, const U& Val) {
    ::new (static_cast<void*>(p)) U(Val);
  }
  std::size_t max_size() const noexcept { return UINT32_MAX / sizeof(T); }

  template <class U>
  bool operator==(const Alloc_T<U>&) const noexcept { return true; }
  template <class U>
  bool operator!=(const Alloc_T<U>&) const noexcept { return false; }

 private:
  union FreeNode_t {
    FreeNode_t* pNext;
    alignas(T) unsigned char aBytes[sizeof(T)];
  };
  struct Chunk_t {
    Chunk_t* pNext;
    FreeNode_t aNodes[255];
  };

  static void* Malloc(std::size_t uBytes) {
    void* p = std::malloc(uBytes);
    if (!p) throw std::bad_alloc();  // as any standard container would
    return p;
  }
  static void AddChunk() {
    Chunk_t* pChunk = static_cast<Chunk_t*>(Malloc(sizeof(Chunk_t)));
    pChunk->pNext = s_pChunks;
    s_pChunks = pChunk;
    for (FreeNode_t& Node : pChunk->aNodes) {
      Node.pNext = s_pFree;
      s_pFree = &Node;
    }
  }
  static void ReleaseChunks() {
    while (s_pChunks) {
      Chunk_t* pNext = s_pChunks->pNext;
      std::free(s_pChunks);
      s_pChunks = pNext;
    }
    s_pFree = nullptr;
  }

  // Constant-initialised: usable from the first allocation of the process.
  static inline FreeNode_t* s_pFree = nullptr;
  static inline Chunk_t* s_pChunks = nullptr;
  static inline std::size_t s_uUsed = 0;
};

// An open-addressing hash table from block address to a value (the map position of its record),
// so that a release finds its record without walking the tree. Linear probing, at most half full,
// backward-shift deletion (no tombstones); slot memory straight from malloc.
template <class Val_T>
class AddrIndex_T {
 public:
  // Empty is the value that marks an unused slot.
  explicit AddrIndex_T(Val_T Empty) : m_Empty(Empty) {}
  ~AddrIndex_T() { std::free(m_pSlots); }
  AddrIndex_T(const AddrIndex_T&) = delete;
  AddrIndex_T& operator=(const AddrIndex_T&) = delete;

  // The value of p, or the empty value.
  Val_T Find(const void* p) const {
    if (!m_pSlots) return m_Empty;
    for (std::size_t u = Home(p);; u = (u + 1) & m_uMask) {
      const Slot_t& Slot = m_pSlots[u];
      if (Slot.Val == m_Empty) return m_Empty;
      if (Slot.pKey == p) return Slot.Val;
    }
  }
  // p must not be in the table yet.
  void Insert(const void* p, Val_T Val) {
    if (2 * (m_uCount + 1) > m_uMask + 1) Grow();
    std::size_t u = Home(p);
    while (m_pSlots[u].Val != m_Empty) u = (u + 1) & m_uMask;
    m_pSlots[u] = Slot_t{p, Val};
    ++m_uCount;
  }
  void Erase(const void* p) {
    if (!m_pSlots) return;
    std::size_t u = Home(p);
    for (;; u = (u + 1) & m_uMask) {
      if (m_pSlots[u].Val == m_Empty) return;
      if (m_pSlots[u].pKey == p) break;
    }
    // Moves back every later slot of the run whose home is not between the hole and itself.
    for (std::size_t uNext = (u + 1) & m_uMask;; uNext = (uNext + 1) & m_uMask) {
      const Slot_t& Next = m_pSlots[uNext];
      if (Next.Val == m_Empty) break;
      const std::size_t uHome = Home(Next.pKey);
      if (((uNext - uHome) & m_uMask) >= ((uNext - u) & m_uMask)) {
        m_pSlots[u] = Next;
        u = uNext;
      }
    }
    m_pSlots[u].Val = m_Empty;
    --m_uCount;
  }

 private:
  struct Slot_t {
    const void* pKey;
    Val_T Val;
  };

  std::size_t Home(const void* p) const {
    // Fibonacci hashing: the top bits of the address times 2^64 / golden ratio.
    const std::uint64_t u = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p)) *
                            0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(u >> m_nShift);
  }
  void Grow() {
    const std::size_t uOldSlots = m_pSlots ? m_uMask + 1 : 0;
    const std::size_t uSlots = uOldSlots ? 2 * uOldSlots : 1024;
    Slot_t* pOld = m_pSlots;
    m_pSlots = static_cast<Slot_t*>(std::malloc(uSlots * sizeof(Slot_t)));
    if (!m_pSlots) {
      m_pSlots = pOld;
      throw std::bad_alloc();  // as the map's own allocator would
    }
    for (std::size_t u = 0; u < uSlots; ++u) m_pSlots[u].Val = m_Empty;
    m_uMask = uSlots - 1;
    m_nShift = 64;
    for (std::size_t u = uSlots; u > 1; u >>= 1) --m_nShift;
    m_uCount = 0;
    for (std::size_t u = 0; u < uOldSlots; ++u)
      if (pOld[u].Val != m_Empty) Insert(pOld[u].pKey, pOld[u].Val);
    std::free(pOld);
  }

  Val_T m_Empty;
  Slot_t* m_pSlots = nullptr;
  std::size_t m_uMask = 0;
  int m_nShift = 64;
  std::size_t m_uCount = 0;
};

// The block table. A released block's record is not erased at once but marked released and
// kept in place: the system allocator hands out recently released addresses first, so the next
// block usually lands on such an address and takes the record over without touching the tree.
// Released records are swept out when they outnumber the recorded ones, which bounds their memory
// and keeps the cost per operation constant on average. An index finds a record by address without
// walking the tree; the tree gives the report its order.
class Tracker_t {
 public:
  struct KeyT_t {
    void* m_p;
    bool operator<(const KeyT_t& Other) const {
      return reinterpret_cast<std::uintptr_t>(m_p) < reinterpret_cast<std::uintptr_t>(Other.m_p);
    }
  };
  struct ValT_t {
    int m_nSize;
    int m_nKind;  // kReleased for a released record
    Site_t m_Site;
    // The block now at the address is laid out as an aligned one. Mostly its record's kind says
    // so, but a record that stays after a mismatched release may outlive its block, and a block
    // of the other layout may then come to the same address.
    bool m_bAligned;
  };

  Tracker_t() = default;
  Tracker_t(const Tracker_t&) = delete;
  Tracker_t& operator=(const Tracker_t&) = delete;

  void Add(void* p, int nSize, int nKind, Site_t Site);
  // True when the caller is to release the block: it was recorded (even with the wrong kind), or p
  // is null. False for an address that is not recorded: it was never allocated here or was
  // already released, so it must not reach free. For a recorded block, *pbAligned (when given)
  // tells whether it was allocated aligned: that, not the release's kind, tells how to free it.
  bool Remove(void* p, int nKind, bool* pbAligned = nullptr);
  unsigned GetNum() const { return m_uRecorded; }
  int GetSize() const { return m_nSize; }
  int GetMaxSize() const { return m_nMaxSize; }
  // The record of p, or null.
  const ValT_t* Find(void* p) const {
    Tracker_t& Self = const_cast<Tracker_t&>(*this);  // the index holds mutable positions
    const auto it = Self.FindRecorded(p);
    return it == Self.m_Map.end() ? nullptr : &it->second;
  }
  void Report(std::FILE* pFile) const;

 private:
  friend struct TrackerTestAccess_t;  // defined by the unit tests only

  using Map_t = std::map<KeyT_t, ValT_t, std::less<KeyT_t>, Alloc_T<std::pair<const KeyT_t, ValT_t>>>;
  static constexpr int kReleased = -1;
  static constexpr unsigned kKeptReleased = 1024;  // released records kept at least, before a sweep

  Map_t::iterator FindRecorded(void* p) {
    const auto it = m_Index.Find(p);
    return it != m_Map.end() && it->second.m_nKind != kReleased ? it : m_Map.end();
  }
  void Release(Map_t::iterator it);
  void Sweep();

  Map_t m_Map;
  AddrIndex_T<Map_t::iterator> m_Index{m_Map.end()};  // the map's end() marks an empty slot
  unsigned m_uRecorded = 0;
  unsigned m_uReleased = 0;
  int m_nSize = 0;
  int m_nMaxSize = 0;
};

void Tracker_t::Add(void* p, int nSize, int nKind, Site_t Site) {
  if (!p) ZT_MEMMGR_TRAP(MM_TRAP_NULL_BLOCK);
  const ValT_t Val{nSize, nKind, Site, IsAlignedKind(nKind)};
  const auto it = m_Index.Find(p);
  if (it != m_Map.end()) {
    // An address that is still recorded keeps its old record, and the dropped one's bytes are not
    // counted: m_nSize stays the sum of the recorded blocks. Only the layout is the new block's.
    if (it->second.m_nKind != kReleased) {
      it->second.m_bAligned = Val.m_bAligned;
      return ResetSite();
    }
    it->second = Val;
    --m_uReleased;
  } else {
    // A fresh address: mostly from the top of the heap, behind all others.
    m_Index.Insert(p, m_Map.insert(m_Map.end(), Map_t::value_type{KeyT_t{p}, Val}));
  }
  ++m_uRecorded;
  m_nSize += nSize;
  if (m_nSize > m_nMaxSize) m_nMaxSize = m_nSize;
  ResetSite();
}

void Tracker_t::Release(Map_t::iterator it) {
  m_nSize -= it->second.m_nSize;
  it->second.m_nKind = kReleased;
  --m_uRecorded;
  if (++m_uReleased > m_uRecorded && m_uReleased > kKeptReleased) Sweep();
}

void Tracker_t::Sweep() {
  for (auto it = m_Map.begin(); it != m_Map.end();) {
    if (it->second.m_nKind == kReleased) {
      m_Index.Erase(it->first.m_p);
      it = m_Map.erase(it);
    } else {
      ++it;
    }
  }
  m_uReleased = 0;
}

bool Tracker_t::Remove(void* p, int nKind, bool* pbAligned) {
  if (!p) return true;
  const auto it = FindRecorded(p);
  if (it == m_Map.end()) {
    ZT_MEMMGR_TRAP(MM_TRAP_UNKNOWN_BLOCK);
    return false;
  }
  if (pbAligned) *pbAligned = it->second.m_bAligned;
  if (!IsKindPair(it->second.m_nKind, nKind)) {
    ZT_MEMMGR_TRAP(MM_TRAP_KIND_MISMATCH);
    return true;  // the record stays and shows as a leak
  }
  Release(it);
  return true;
}

// The table is set up on first use, by the first allocation or release of the process or by the
// early set-up below, whichever comes first, and not by ordinary static initialisation: an
// allocation made by a static object of another source file (or of a shared library) may come
// before this file's static initialisation, and the table must already work then.
alignas(Tracker_t) unsigned char g_aTrackerMem[sizeof(Tracker_t)];
bool g_bSetUp = false;
bool g_bTornDown = false;
bool g_bExitReport = false;  // an allocation was made: the exit report is due

Tracker_t& TheTracker() { return *std::launder(reinterpret_cast<Tracker_t*>(g_aTrackerMem)); }

void WriteReport();

// The last exit action: after it, releases go straight to free.
void TearDown() {
  g_bTornDown = true;
  TheTracker().~Tracker_t();
}

void SetUp() {
  ::new (static_cast<void*>(g_aTrackerMem)) Tracker_t();
  g_bSetUp = true;
  // Exit actions run in reverse order: the report first, then the table goes.
  std::atexit(TearDown);
  std::atexit(WriteReport);
}

inline void EnsureSetUp() {
  if (!g_bSetUp) SetUp();
}

// Set up before every static object of default priority, so that the exit report and the table's
// teardown come after all their destructors: a static container that was empty when it was built
// and filled later is released before the report, not reported as a leak, and no release reaches
// a destroyed table.
struct EarlySetUp_t {
  EarlySetUp_t() { EnsureSetUp(); }
};
__attribute__((init_priority(101))) EarlySetUp_t g_EarlySetUp;

int ClampSize(std::size_t uSize) { return uSize > INT_MAX ? INT_MAX : static_cast<int>(uSize); }

void* Allocate(std::size_t uSize, int nKind) {
  void* p = RawAlloc(uSize);
  if (!g_bTornDown) TheTracker().Add(p, ClampSize(uSize), nKind, g_Site);
  return p;
}

// Over-aligned blocks: malloc's block with room to align, its address stored just before the
// aligned one. The tracker records the aligned address and the requested size.
void* AllocateAligned(std::size_t uSize, std::align_val_t Align, int nKind) {
  std::size_t uAlign = static_cast<std::size_t>(Align);
  if (uAlign < sizeof(void*)) uAlign = sizeof(void*);
  const std::size_t uRaw = uSize > SIZE_MAX - uAlign ? SIZE_MAX : uSize + uAlign;
  void* pBase = RawAlloc(uRaw);
  void* p = nullptr;
  if (pBase) {
    const std::uintptr_t u = reinterpret_cast<std::uintptr_t>(pBase) + sizeof(void*);
    p = reinterpret_cast<void*>((u + uAlign - 1) & ~static_cast<std::uintptr_t>(uAlign - 1));
    static_cast<void**>(p)[-1] = pBase;
  }
  if (!g_bTornDown) TheTracker().Add(p, ClampSize(uSize), nKind, g_Site);
  return p;
}

// Every release form. The block goes back to free as its record says it was allocated, whatever
// the form: a release of the wrong family traps but never hands free an address malloc did not
// give. Only after the teardown, with no records left, the form itself decides.
void Release(void* p, int nKind) {
  EnsureSetUp();
  bool bAligned = false;
  if (g_bTornDown)
    bAligned = IsAlignedKind(PairedAllocKind(nKind));
  else if (!TheTracker().Remove(p, nKind, &bAligned))
    return;
  RawFree(p && bAligned ? static_cast<void**>(p)[-1] : p);
}

// ---- report -------------------------------------------------------------------------------------

char g_szModule[32];
char g_szSize[32];

// Addresses are printed in full, as many digits as a pointer has: 8 in 32-bit builds, 16 in
// 64-bit ones. The address column of the details table is as wide as they are.
constexpr int kAddrDigits = static_cast<int>(2 * sizeof(void*));
constexpr char kAddrRule[] = "--------------------";
static_assert(sizeof kAddrRule - 1 >= kAddrDigits + 4, "\"0x\", the digits and a space each side");

void Stats_t::Report(std::FILE* pFile) const {
  const int nLeaks = GetLeaks();
  std::fprintf(pFile, "+--------------------------------------------+\n");
  std::fprintf(pFile, "| ZorT' MEMORY MANAGER (basic stats)         |\n");
  std::fprintf(pFile, "| module: %-34s |\n", GetModuleName());
  std::fprintf(pFile, "+--------------------------------+-----------+\n");
  std::fprintf(pFile, "|    Total number of allocations | %-9d |\n", m_nAllocs);
  std::fprintf(pFile, "|  Total number of deallocations | %-9d |\n", m_nDeallocs);
  std::fprintf(pFile, "|      Max number of allocations | %-9d |\n", m_nMaxAllocs);
  std::fprintf(pFile, "|                Number of leaks | %-7d %c |\n", nLeaks, nLeaks > 0 ? '!' : ' ');
  std::fprintf(pFile, "+--------------------------------+-----------+\n");
}

void Tracker_t::Report(std::FILE* pFile) const {
  const bool bRecords = m_uRecorded > 0;
  std::fprintf(pFile, "\n");
  std::fprintf(pFile, "+------------------------------------------+\n");
  std::fprintf(pFile, "| ZorT' MEMORY MANAGER (tracking details)  |\n");
  std::fprintf(pFile, "| module: %-32s |\n", GetModuleName());
  std::fprintf(pFile, "+------------------------------+-----------+\n");
  std::fprintf(pFile, "|    Max allocated memory size | %-9s |\n", FormatSize(m_nMaxSize));
  std::fprintf(pFile, "|              Number of leaks | %-7d %c |\n", static_cast<int>(GetNum()),
               bRecords ? '!' : ' ');
  std::fprintf(pFile, "+------------------------------+--%c--------+", bRecords ? '+' : '-');
  if (!bRecords) {
    std::fprintf(pFile, "\n");
    return;
  }
  std::fprintf(pFile, "---------------------------------+%.*s+-----------+\n", kAddrDigits + 4, kAddrRule);
  for (const auto& Rec : m_Map) {
    const ValT_t& Val = Rec.second;
    if (Val.m_nKind == kReleased) continue;
    std::fprintf(pFile, "| %31s | %-6d | %-31s | 0x%0*" PRIxPTR " | %-9s |\n", Val.m_Site.szFile,
                 Val.m_Site.nLine, Val.m_Site.szFunc, kAddrDigits,
                 reinterpret_cast<std::uintptr_t>(Rec.first.m_p), FormatSize(Val.m_nSize));
  }
  std::fprintf(pFile, "+---------------------------------+--------+---------------------------------+"
                      "%.*s+-----------+\n", kAddrDigits + 4, kAddrRule);
}

// Writes "zt_mmgr_<module>.log" with both tables; true when it shows leaks. A file that cannot be
// created gets nothing and shows nothing.
bool WriteReportOf(const Stats_t& Stats, const Tracker_t& Tracker) {
  char szFile[256];
  std::snprintf(szFile, sizeof szFile, "zt_mmgr_%s.log", GetModuleName());
  std::FILE* pFile = std::fopen(szFile, "w");
  if (!pFile) return false;
  bool bLeaks = false;
  Stats.Report(pFile);
  bLeaks |= Stats.GetLeaks() > 0;
  Tracker.Report(pFile);
  bLeaks |= Tracker.GetNum() > 0;
  std::fclose(pFile);
  return bLeaks;
}

// The exit action: the report, then a stop in the debugger when it shows leaks.
void WriteReport() {
  if (!g_bExitReport) return;
  if (WriteReportOf(g_Stats, TheTracker())) ZT_MEMMGR_TRAP(MM_TRAP_LEAKS);
}

}  // namespace

// ---- public functions ---------------------------------------------------------------------------

void SetAllocSite(const char* pszFunc, const char* pszFile, int nLine) noexcept {
  g_Site = g_DefaultSite;
  if (pszFunc) CopyTail(g_Site.szFunc, pszFunc, kSiteText);
  if (pszFile) CopyTail(g_Site.szFile, pszFile, kSiteText);
  g_Site.nLine = nLine;
  g_bSiteSet = true;
}

void SetModuleName(const char* pszName) noexcept {
  if (!pszName) {
    g_szModule[0] = '\0';
    return;
  }
  std::strncpy(g_szModule, pszName, sizeof g_szModule - 1);
  g_szModule[sizeof g_szModule - 1] = '\0';
}

const char* GetModuleName() noexcept {
  if (!g_szModule[0]) {
    // This function's own address tells apart the reports of a program and of its libraries.
    std::snprintf(g_szModule, sizeof g_szModule, "0x%0*" PRIxPTR, kAddrDigits,
                  reinterpret_cast<std::uintptr_t>(&GetModuleName));
  }
  return g_szModule;
}

const char* FormatSize(int nSize) noexcept {
  const double dSize = nSize;
  if (dSize >= 1000000.0)
    std::snprintf(g_szSize, sizeof g_szSize, "%.2f MB", dSize / 1000000.0);
  else if (dSize >= 1000.0)
    std::snprintf(g_szSize, sizeof g_szSize, "%.2f KB", dSize / 1000.0);
  else
    std::snprintf(g_szSize, sizeof g_szSize, "%d B", nSize);
  return g_szSize;
}

void* RawAlloc(std::size_t uSize) noexcept {
  EnsureSetUp();
  g_bExitReport = true;
  g_Stats.OnAlloc();
  return g_pfnMalloc(uSize ? uSize : 1);  // every block, even of 0 bytes, has its own address
}

void RawFree(void* p) noexcept {
  g_Stats.OnFree();
  g_pfnFree(p);
}

void OnNewExpression(const volatile void*) noexcept {
  if (g_bSiteSet) ResetSite();
}

MemTrapHook_t SetMemTrapHook(MemTrapHook_t pHook) noexcept {
  const MemTrapHook_t pOld = g_pTrapHook;
  g_pTrapHook = pHook;
  return pOld;
}

}  // namespace zt::sys

// What users of the library make the linker pull this file in by (see ztmemmgr.cmake).
extern "C" const int zt_memmgr_anchor = 0;

// ---- the replaced global operators --------------------------------------------------------------

using zt::sys::Allocate;
using zt::sys::AllocateAligned;
using zt::sys::MM_DELETE;
using zt::sys::MM_DELETE_ALIGNED;
using zt::sys::MM_DELETE_ARR;
using zt::sys::MM_DELETE_ARR_ALIGNED;
using zt::sys::MM_NEW;
using zt::sys::MM_NEW_ALIGNED;
using zt::sys::MM_NEW_ARR;
using zt::sys::MM_NEW_ARR_ALIGNED;
using zt::sys::Release;

// The throwing forms never return null: every new-expression relies on that (the compiler builds
// the object without a check). After the trap for a failed allocation they throw instead.
template <class T>
T* NonNull(T* p) {
  if (!p) throw std::bad_alloc();
  return p;
}

void* operator new(std::size_t uSize) { return NonNull(Allocate(uSize, MM_NEW)); }
void* operator new[](std::size_t uSize) { return NonNull(Allocate(uSize, MM_NEW_ARR)); }
void* operator new(std::size_t uSize, const std::nothrow_t&) noexcept { return Allocate(uSize, MM_NEW); }
void* operator new[](std::size_t uSize, const std::nothrow_t&) noexcept {
  return Allocate(uSize, MM_NEW_ARR);
}
void* operator new(std::size_t uSize, std::align_val_t Align) {
  return NonNull(AllocateAligned(uSize, Align, MM_NEW_ALIGNED));
}
void* operator new[](std::size_t uSize, std::align_val_t Align) {
  return NonNull(AllocateAligned(uSize, Align, MM_NEW_ARR_ALIGNED));
}
void* operator new(std::size_t uSize, std::align_val_t Align, const std::nothrow_t&) noexcept {
  return AllocateAligned(uSize, Align, MM_NEW_ALIGNED);
}
void* operator new[](std::size_t uSize, std::align_val_t Align, const std::nothrow_t&) noexcept {
  return AllocateAligned(uSize, Align, MM_NEW_ARR_ALIGNED);
}

void operator delete(void* p) noexcept { Release(p, MM_DELETE); }
void operator delete[](void* p) noexcept { Release(p, MM_DELETE_ARR); }
void operator delete(void* p, std::size_t) noexcept { Release(p, MM_DELETE); }
void operator delete[](void* p, std::size_t) noexcept { Release(p, MM_DELETE_ARR); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p, MM_DELETE); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p, MM_DELETE_ARR); }
void operator delete(void* p, std::align_val_t) noexcept { Release(p, MM_DELETE_ALIGNED); }
void operator delete[](void* p, std::align_val_t) noexcept { Release(p, MM_DELETE_ARR_ALIGNED); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Release(p, MM_DELETE_ALIGNED); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  Release(p, MM_DELETE_ARR_ALIGNED);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  Release(p, MM_DELETE_ALIGNED);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  Release(p, MM_DELETE_ARR_ALIGNED);
}
