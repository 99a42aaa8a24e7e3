// SPDX-License-Identifier: Zlib
// Memory manager: the replaced global operators, the two layers under them (counts and the block
// table) and the exit report.
//
// Nothing here allocates through the operators it replaces: blocks and the table's memory come
// from malloc, and all state but the table is constant-initialised, so the operators work from the
// very first allocation of the process.
#include <algorithm>
#include <cinttypes>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// Unless set, g_Site is the default site already.
void ResetSite() {
  if (!g_bSiteSet) return;
  g_Site = g_DefaultSite;
  g_bSiteSet = false;
}

// ---- basic layer --------------------------------------------------------------------------------

// The counts are 32-bit counters, which a long session (2^31 allocations) wraps: they are counted
// and subtracted modulo 2^32, so the number alive stays right across the wrap.
struct Stats_t {
  int m_nAllocs = 0;
  int m_nDeallocs = 0;
  int m_nMaxAllocs = 0;

  static int Next(int n) { return static_cast<int>(static_cast<unsigned>(n) + 1u); }
  void OnAlloc() {
    m_nAllocs = Next(m_nAllocs);
    const int nAlive = GetLeaks();
    if (nAlive > m_nMaxAllocs) m_nMaxAllocs = nAlive;
  }
  void OnFree() { m_nDeallocs = Next(m_nDeallocs); }
  int GetLeaks() const {
    return static_cast<int>(static_cast<unsigned>(m_nAllocs) - static_cast<unsigned>(m_nDeallocs));
  }
  void Report(std::FILE* pFile) const;
};

Stats_t g_Stats;

// ---- tracking layer -----------------------------------------------------------------------------

constexpr std::uint32_t kMaxSites = (1u << 26) - 1;  // what a record's site field holds

// Site texts are kept once each: a record holds the index of its site (0: the default site), so
// that a record costs the same however long its texts, and a program with many blocks from few
// new-expressions keeps few copies. Memory straight from malloc; when there is none, a site is
// recorded as the default one.
class SiteTable_t {
 public:
  SiteTable_t() = default;
  ~SiteTable_t() {
    std::free(m_pSites);
    std::free(m_puSlots);
  }
  SiteTable_t(const SiteTable_t&) = delete;
  SiteTable_t& operator=(const SiteTable_t&) = delete;

  const Site_t& Get(std::uint32_t uIndex) const { return uIndex ? m_pSites[uIndex - 1] : g_DefaultSite; }

  std::uint32_t Intern(const Site_t& Site) {
    if (IsDefault(Site)) return 0;
    if (m_uLast && Same(m_pSites[m_uLast - 1], Site)) return m_uLast;  // mostly the same again
    const std::uint32_t uHash = Hash(Site);
    for (std::uint32_t u = uHash & m_uMask; m_puSlots; u = (u + 1) & m_uMask) {
      const std::uint32_t uIndex = m_puSlots[u];
      if (!uIndex) break;
      if (Same(m_pSites[uIndex - 1], Site)) return m_uLast = uIndex;
    }
    if (m_uCount == kMaxSites || (m_uCount == m_uCap && !GrowSites()) ||
        (2 * (m_uCount + 1) > m_uMask + 1 && !GrowSlots()))
      return 0;
    m_pSites[m_uCount++] = Site;
    Place(m_uCount);
    return m_uLast = m_uCount;
  }

 private:
  static bool IsDefault(const Site_t& Site) {
    return Site.nLine == -1 && std::strcmp(Site.szFunc, "?") == 0 && std::strcmp(Site.szFile, "?") == 0;
  }
  // Byte for byte: sites made by SetAllocSite have zeros behind their texts, and one made otherwise
  // at worst gets a copy of its own.
  static bool Same(const Site_t& A, const Site_t& B) { return std::memcmp(&A, &B, sizeof(Site_t)) == 0; }
  static std::uint32_t Hash(const Site_t& Site) {  // FNV-1a
    std::uint32_t u = 2166136261u;
    for (const char* psz = Site.szFunc; *psz; ++psz) u = (u ^ static_cast<unsigned char>(*psz)) * 16777619u;
    for (const char* psz = Site.szFile; *psz; ++psz) u = (u ^ static_cast<unsigned char>(*psz)) * 16777619u;
    return (u ^ static_cast<std::uint32_t>(Site.nLine)) * 16777619u;
  }
  void Place(std::uint32_t uIndex) {
    std::uint32_t u = Hash(m_pSites[uIndex - 1]) & m_uMask;
    while (m_puSlots[u]) u = (u + 1) & m_uMask;
    m_puSlots[u] = uIndex;
  }
  bool GrowSites() {
    const std::uint32_t uCap = m_uCap ? 2 * m_uCap : 64;
    Site_t* pSites = static_cast<Site_t*>(std::realloc(m_pSites, uCap * sizeof(Site_t)));
    if (!pSites) return false;
    m_pSites = pSites;
    m_uCap = uCap;
    return true;
  }
  bool GrowSlots() {
    const std::uint32_t uSlots = m_puSlots ? 2 * (m_uMask + 1) : 128;
    std::uint32_t* puSlots = static_cast<std::uint32_t*>(std::calloc(uSlots, sizeof(std::uint32_t)));
    if (!puSlots) return false;
    std::free(m_puSlots);
    m_puSlots = puSlots;
    m_uMask = uSlots - 1;
    for (std::uint32_t u = 1; u <= m_uCount; ++u) Place(u);
    return true;
  }

  Site_t* m_pSites = nullptr;  // site n at [n - 1]
  std::uint32_t m_uCount = 0;
  std::uint32_t m_uCap = 0;
  std::uint32_t* m_puSlots = nullptr;  // site indices by hash, 0 for an empty slot
  std::uint32_t m_uMask = 0;
  std::uint32_t m_uLast = 0;  // the site interned last
};

// The block table: an open-addressing hash table from block address to record whose slots hold
// the records themselves (16 bytes, 12 in 32-bit builds), so that no record needs a memory block
// of its own. Linear probing; slot memory straight from malloc, so the table never passes through
// the replaced operators (never counted, never recorded, no recursion).
//
// A released block's record is not erased but marked released and kept in place: the system
// allocator hands out recently released addresses first, so the next block usually lands on such
// an address and takes its slot over. Other addresses take released slots over too. The table is
// rebuilt without released records when live and released ones fill 5/8 of it, at twice its size
// when the live ones fill half: at least a quarter of the slots hold live records afterwards. The
// report sorts the records by address.
class Tracker_t {
 public:
  // A record as read back.
  struct ValT_t {
    int m_nSize;
    int m_nKind;
    Site_t m_Site;
  };

  Tracker_t() = default;
  ~Tracker_t() { std::free(m_pSlots); }
  Tracker_t(const Tracker_t&) = delete;
  Tracker_t& operator=(const Tracker_t&) = delete;

  void Add(void* p, int nSize, int nKind, const Site_t& Site);
  // True when the caller is to release the block: it was recorded (even with the wrong kind), or p
  // is null. False for an address that is not recorded, or whose block a release of the wrong
  // family gave back: it was never allocated here or was already released, so it must not reach
  // free. For a recorded block, *pbAligned (when given) tells whether it was allocated aligned:
  // that, not the release's kind, tells how to free it.
  bool Remove(void* p, int nKind, bool* pbAligned = nullptr);
  unsigned GetNum() const { return m_uCount + (m_bNullRec ? 1 : 0); }
  std::int64_t GetSize() const { return m_nSize; }
  std::int64_t GetMaxSize() const { return m_nMaxSize; }
  // The record of p; false when p is not recorded.
  bool Find(const void* p, ValT_t* pVal) const {
    const Rec_t* pRec = const_cast<Tracker_t*>(this)->FindRec(p);
    if (!pRec) return false;
    *pVal = ValT_t{pRec->m_nSize, KindOf(*pRec), m_Sites.Get(pRec->m_uInfo >> kSiteShift)};
    return true;
  }
  void Report(std::FILE* pFile) const;


 private:
  friend struct TrackerTestAccess_t;  // defined by the unit tests only

  struct Rec_t {
    void* m_p;  // null in an empty slot
    int m_nSize;
    std::uint32_t m_uInfo;  // kind, layout, released and block-gone marks, site index
  };
  static constexpr std::uint32_t kKindMask = 7;
  // The block now at the address has the aligned layout. Mostly the record's kind says the same,
  // but a record that stays after a mismatched release outlives its block, and a block of the
  // other layout may then come to the same address.
  static constexpr std::uint32_t kAligned = 8;
  static constexpr std::uint32_t kReleased = 16;
  // A release of the wrong family gave the block back, but the record stays to show the leak: a
  // further release of the address finds no block there, until a new one comes to it.
  static constexpr std::uint32_t kBlockGone = 32;
  static constexpr int kSiteShift = 6;
  static constexpr std::size_t kMinSlots = 1024;  // the first table's size, and the smallest

  static int KindOf(const Rec_t& Rec) { return static_cast<int>(Rec.m_uInfo & kKindMask); }
  static bool IsLive(const Rec_t& Rec) { return Rec.m_p && !(Rec.m_uInfo & kReleased); }
  std::size_t Home(const void* p) const {
    // Fibonacci hashing: the top bits of the address times 2^64 / golden ratio.
    const std::uint64_t u = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p)) *
                            0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(u >> m_nShift);
  }
  std::size_t Slots() const { return m_pSlots ? m_uMask + 1 : 0; }
  // The live record of p (the null block's too), or null.
  Rec_t* FindRec(const void* p);
  // The slot of p (live or released), else a released or empty slot where it can go; null when
  // p has no slot and there is no room (no memory to grow). p is not null.
  Rec_t* FindSlot(const void* p);
  bool Rebuild(std::size_t uSlots);
  // Drops a live record and its bytes.
  void Drop(Rec_t* pRec);
  // After a peak the table goes back to a size that fits the live records: memory returns, and
  // the lookups of a few live blocks stay within a few cache lines.
  void ShrinkWhenSparse();

  Rec_t* m_pSlots = nullptr;
  std::size_t m_uMask = 0;
  int m_nShift = 64;
  unsigned m_uCount = 0;     // live records in the slots
  unsigned m_uReleased = 0;  // released ones
  // The null block (a failed allocation) has a record of its own: null marks the empty slots.
  Rec_t m_NullRec{};
  bool m_bNullRec = false;
  SiteTable_t m_Sites;
  // A record holds at most INT_MAX bytes, but together the live blocks of a 64-bit program
  // (or of a 32-bit one with more than 2 GiB of address space) hold more.
  std::int64_t m_nSize = 0;
  std::int64_t m_nMaxSize = 0;
};

Tracker_t::Rec_t* Tracker_t::FindRec(const void* p) {
  if (!p) return m_bNullRec ? &m_NullRec : nullptr;
  if (!m_pSlots) return nullptr;
  for (std::size_t u = Home(p);; u = (u + 1) & m_uMask) {
    Rec_t& Rec = m_pSlots[u];
    if (Rec.m_p == p) return Rec.m_uInfo & kReleased ? nullptr : &Rec;
    if (!Rec.m_p) return nullptr;
  }
}

bool Tracker_t::Rebuild(std::size_t uSlots) {
  Rec_t* pSlots = static_cast<Rec_t*>(std::malloc(uSlots * sizeof(Rec_t)));
  if (!pSlots) return false;
  for (std::size_t u = 0; u < uSlots; ++u) pSlots[u].m_p = nullptr;
  Rec_t* const pOld = m_pSlots;
  const std::size_t uOldSlots = Slots();
  m_pSlots = pSlots;
  m_uMask = uSlots - 1;
  m_nShift = 64;
  for (std::size_t u = uSlots; u > 1; u >>= 1) --m_nShift;
  for (std::size_t u = 0; u < uOldSlots; ++u) {
    if (!IsLive(pOld[u])) continue;
    std::size_t uAt = Home(pOld[u].m_p);
    while (m_pSlots[uAt].m_p) uAt = (uAt + 1) & m_uMask;
    m_pSlots[uAt] = pOld[u];
  }
  m_uReleased = 0;
  std::free(pOld);
  return true;
}

Tracker_t::Rec_t* Tracker_t::FindSlot(const void* p) {
  Rec_t* pFree = nullptr;
  if (m_pSlots) {
    std::size_t u = Home(p);
    for (;; u = (u + 1) & m_uMask) {
      Rec_t& Rec = m_pSlots[u];
      if (Rec.m_p == p) return &Rec;
      if (!Rec.m_p) break;
      if (!pFree && Rec.m_uInfo & kReleased) pFree = &Rec;
    }
    if (pFree) return pFree;
    if (8 * (m_uCount + m_uReleased + 1) <= 5 * Slots()) return &m_pSlots[u];
  }
  // Full: rebuilt without the released records, twice as large when the live ones need it.
  const std::size_t uSlots = Slots();
  if (!Rebuild(2 * (m_uCount + 1) <= uSlots ? uSlots : uSlots ? 2 * uSlots : kMinSlots) &&
      m_uCount + m_uReleased + 1 >= uSlots)
    return nullptr;
  std::size_t u = Home(p);
  while (m_pSlots[u].m_p) u = (u + 1) & m_uMask;
  return &m_pSlots[u];
}

void Tracker_t::Drop(Rec_t* pRec) {
  m_nSize -= pRec->m_nSize;
  if (pRec == &m_NullRec) {
    m_bNullRec = false;
    return;
  }
  pRec->m_uInfo |= kReleased;
  --m_uCount;
  ++m_uReleased;
}

void Tracker_t::ShrinkWhenSparse() {
  // At most a sixteenth live: a quarter of the size, where they fill at most a quarter, far from
  // the half at which it doubles again. The rebuilds cost O(1) per release, amortised.
  const std::size_t uSlots = Slots();
  if (uSlots > kMinSlots && 16 * static_cast<std::size_t>(m_uCount) <= uSlots)
    Rebuild(uSlots / 4 > kMinSlots ? uSlots / 4 : kMinSlots);  // without memory it stays as it is
}

void Tracker_t::Add(void* p, int nSize, int nKind, const Site_t& Site) {
  if (!p) ZT_MEMMGR_TRAP(MM_TRAP_NULL_BLOCK);
  const std::uint32_t uAligned = IsAlignedKind(nKind) ? kAligned : 0;
  Rec_t* pRec = p ? FindSlot(p) : &m_NullRec;
  if (p ? pRec && pRec->m_p == p && !(pRec->m_uInfo & kReleased) : m_bNullRec) {
    // An address that is still recorded keeps its old record, and the dropped one's bytes are not
    // counted: m_nSize stays the sum of the recorded blocks. Only the layout is the new block's,
    // and there is a block at the address again.
    pRec->m_uInfo = (pRec->m_uInfo & ~(kAligned | kBlockGone)) | uAligned;
    return ResetSite();
  }
  if (!pRec) return ResetSite();  // no memory for the table: the block goes unrecorded
  if (!p)
    m_bNullRec = true;
  else if (pRec->m_p)
    --m_uReleased;  // a released slot taken over
  if (p) ++m_uCount;
  *pRec = Rec_t{p, nSize,
                static_cast<std::uint32_t>(nKind) | uAligned | m_Sites.Intern(Site) << kSiteShift};
  m_nSize += nSize;
  if (m_nSize > m_nMaxSize) m_nMaxSize = m_nSize;
  ResetSite();
}

bool Tracker_t::Remove(void* p, int nKind, bool* pbAligned) {
  if (!p) return true;
  Rec_t* pRec = FindRec(p);
  if (!pRec || (pRec->m_uInfo & kBlockGone)) {
    ZT_MEMMGR_TRAP(MM_TRAP_UNKNOWN_BLOCK);
    return false;
  }
  if (pbAligned) *pbAligned = (pRec->m_uInfo & kAligned) != 0;
  if (!IsKindPair(KindOf(*pRec), nKind)) {
    ZT_MEMMGR_TRAP(MM_TRAP_KIND_MISMATCH);
    pRec->m_uInfo |= kBlockGone;  // the caller releases the block
    return true;  // the record stays and shows as a leak
  }
  Drop(pRec);
  ShrinkWhenSparse();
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

// FormatSize for any byte count, the report's peak included.
const char* FormatBytes(std::int64_t nSize) {
  const double dSize = static_cast<double>(nSize);
  if (dSize >= 1000000.0)
    std::snprintf(g_szSize, sizeof g_szSize, "%.2f MB", dSize / 1000000.0);
  else if (dSize >= 1000.0)
    std::snprintf(g_szSize, sizeof g_szSize, "%.2f KB", dSize / 1000.0);
  else
    std::snprintf(g_szSize, sizeof g_szSize, "%" PRId64 " B", nSize);
  return g_szSize;
}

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
  const bool bRecords = GetNum() > 0;
  std::fprintf(pFile, "\n");
  std::fprintf(pFile, "+------------------------------------------+\n");
  std::fprintf(pFile, "| ZorT' MEMORY MANAGER (tracking details)  |\n");
  std::fprintf(pFile, "| module: %-32s |\n", GetModuleName());
  std::fprintf(pFile, "+------------------------------+-----------+\n");
  std::fprintf(pFile, "|    Max allocated memory size | %-9s |\n", FormatBytes(m_nMaxSize));
  std::fprintf(pFile, "|              Number of leaks | %-7d %c |\n", static_cast<int>(GetNum()),
               bRecords ? '!' : ' ');
  std::fprintf(pFile, "+------------------------------+--%c--------+", bRecords ? '+' : '-');
  if (!bRecords) {
    std::fprintf(pFile, "\n");
    return;
  }
  std::fprintf(pFile, "---------------------------------+%.*s+-----------+\n", kAddrDigits + 4, kAddrRule);
  const auto fnRow = [&](const Rec_t& Rec) {
    const Site_t& Site = m_Sites.Get(Rec.m_uInfo >> kSiteShift);
    std::fprintf(pFile, "| %31s | %-6d | %-31s | 0x%0*" PRIxPTR " | %-9s |\n", Site.szFile, Site.nLine,
                 Site.szFunc, kAddrDigits, reinterpret_cast<std::uintptr_t>(Rec.m_p),
                 FormatSize(Rec.m_nSize));
  };
  // In ascending address order (the null block first); without memory for the list, in the
  // table's order.
  const Rec_t** ppRecs = static_cast<const Rec_t**>(std::malloc(GetNum() * sizeof(const Rec_t*)));
  if (ppRecs) {
    std::size_t uRows = 0;
    if (m_bNullRec) ppRecs[uRows++] = &m_NullRec;
    for (std::size_t u = 0; u < Slots(); ++u)
      if (IsLive(m_pSlots[u])) ppRecs[uRows++] = &m_pSlots[u];
    std::sort(ppRecs, ppRecs + uRows, [](const Rec_t* pA, const Rec_t* pB) {
      return reinterpret_cast<std::uintptr_t>(pA->m_p) < reinterpret_cast<std::uintptr_t>(pB->m_p);
    });
    for (std::size_t u = 0; u < uRows; ++u) fnRow(*ppRecs[u]);
    std::free(ppRecs);
  } else {
    if (m_bNullRec) fnRow(m_NullRec);
    for (std::size_t u = 0; u < Slots(); ++u)
      if (IsLive(m_pSlots[u])) fnRow(m_pSlots[u]);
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

const char* FormatSize(int nSize) noexcept { return FormatBytes(nSize); }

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

void OnNewExpression(const volatile void*) noexcept { ResetSite(); }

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
