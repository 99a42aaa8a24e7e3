// SPDX-License-Identifier: Zlib
#include "ras/ztrle8enc.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

#include "sys/ztassert.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zt::ras {

namespace {

using Px_t = Rle8Enc_t::PxFmt8888_t;

constexpr int kMaxRun = 127;
constexpr int kMaxPal = 256;

inline std::uint32_t PxKey(const Px_t& Px) {
  std::uint32_t uKey;
  std::memcpy(&uKey, &Px, sizeof uKey);
  return uKey;
}

// Palette index by colour. Gives the same indices as a front-to-back search of the palette,
// without its cost per pixel: a direct-mapped cache of recent colours in front of an
// open-addressing table with room for every entry an 8-bit index can name.
class PalIndex_t {
 public:
  // Empty cache slots hold key 0: alpha 0, so no opaque pixel ever hits one by mistake.
  explicit PalIndex_t(std::vector<Px_t>& Pal) : m_Pal(Pal) {
    for (Slot_t& Slot : m_aSlots) Slot = {0, -1};
    for (Slot_t& Slot : m_aCache) Slot = {0, -1};
  }

  // The index of the opaque colour uKey (the pixel Px), appending it to the palette when it is
  // new. When the palette would need a 257th colour, Overflowed() turns true (and 0 comes back).
  int Find(std::uint32_t uKey, const Px_t& Px) {
    const std::uint32_t uHash = uKey * 0x9e3779b1u;
    const Slot_t& Cached = m_aCache[uHash >> (32 - kCacheBits)];
    if (Cached.uKey == uKey) return Cached.nIdx;
    return Miss(uKey, uHash, Px);
  }

  bool Overflowed() const { return m_bOverflow; }

 private:
  __attribute__((noinline)) int Miss(std::uint32_t uKey, std::uint32_t uHash, const Px_t& Px) {
    std::uint32_t u = uHash >> (32 - kSlotBits);
    for (;; u = (u + 1) & (kSlots - 1)) {
      Slot_t& Slot = m_aSlots[u];
      if (Slot.nIdx < 0) {
        if (static_cast<int>(m_Pal.size()) == kMaxPal) {
          m_bOverflow = true;
          return 0;
        }
        Slot.uKey = uKey;
        Slot.nIdx = static_cast<int>(m_Pal.size());
        m_Pal.push_back(Px);
        break;
      }
      if (Slot.uKey == uKey) break;
    }
    m_aCache[uHash >> (32 - kCacheBits)] = m_aSlots[u];
    return m_aSlots[u].nIdx;
  }

  static constexpr int kSlotBits = 10;  // 1024 slots: at most a quarter used, probes stay short
  static constexpr std::uint32_t kSlots = 1u << kSlotBits;
  static constexpr int kCacheBits = 12;
  struct Slot_t {
    std::uint32_t uKey;
    int nIdx;
  };
  std::vector<Px_t>& m_Pal;
  bool m_bOverflow = false;
  Slot_t m_aSlots[kSlots];
  Slot_t m_aCache[1u << kCacheBits];
};

// Bit i set when pixel i of the nBits (<= 64) at pPx is opaque.
inline std::uint64_t OpacityBits(const Px_t* pPx, std::size_t nBits) {
  std::uint64_t uBits = 0;
  std::size_t i = 0;
#if defined(__SSE2__)
  // Sixteen pixels at a time: alpha is the high byte of each little-endian pixel word.
  const __m128i Alpha = _mm_set1_epi32(static_cast<int>(0xff000000u)), Zero = _mm_setzero_si128();
  for (; i + 16 <= nBits; i += 16) {
    __m128i aT[4];
    for (int k = 0; k < 4; ++k) {
      const __m128i Px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pPx + i + 4 * k));
      aT[k] = _mm_cmpeq_epi32(_mm_and_si128(Px, Alpha), Zero);
    }
    const __m128i Transparent = _mm_packs_epi16(_mm_packs_epi32(aT[0], aT[1]), _mm_packs_epi32(aT[2], aT[3]));
    uBits |= static_cast<std::uint64_t>(~_mm_movemask_epi8(Transparent) & 0xffff) << i;
  }
#endif
  for (; i < nBits; ++i) uBits |= static_cast<std::uint64_t>(pPx[i].m_A != 0) << i;
  return uBits;
}

// Bytes that copies of whole 16-byte blocks may write past the end of what they keep.
constexpr std::size_t kSlack = 16;

// Appends the runs of n pixels of one kind from pOut on: runs of 127 while more are left, then
// the rest. An opaque run takes its indices from *ppIdx (copied in 16-byte blocks, which may
// write up to kSlack - 1 bytes past the run) and moves that pointer on.
inline std::uint8_t* PutRuns(std::uint8_t* pOut, std::size_t n, bool bOpaque, const std::uint8_t** ppIdx) {
  for (;;) {
    const std::size_t c = n < kMaxRun ? n : kMaxRun;
    *pOut++ = static_cast<std::uint8_t>(c << 1 | (bOpaque ? 1 : 0));
    if (bOpaque) {
      for (std::size_t i = 0; i < c; i += kSlack) std::memcpy(pOut + i, *ppIdx + i, kSlack);
      pOut += c;
      *ppIdx += c;
    }
    if (n == c) return pOut;
    n -= c;
  }
}

}  // namespace

class Rle8EncImpl_t {
 public:
  Rle8EncImpl_t(int nW, int nH) : m_nW(nW), m_nH(nH) {}

  void Encode(const Px_t* pSrc, std::size_t nMaxLen);
  void Clear() {
    m_Rle.clear();
    m_Pal.clear();
    m_Off.clear();
  }

  const Px_t& GetPalItem(int nIdx) const {
    ZT_CHECK(nIdx >= 0 && nIdx < static_cast<int>(m_Pal.size()));
    return m_Pal[nIdx];
  }

  int m_nW;
  int m_nH;
  std::vector<std::uint8_t> m_Rle;
  std::vector<Px_t> m_Pal;
  std::vector<std::uint32_t> m_Off;
};

// Row by row, in three passes, so that no branch depends on where a run of random length ends
// (each such end would be a mispredicted branch): the opacity bits of the row, a word at a time;
// the palette index of every opaque pixel, taken from those bits in order; then the runs, found
// a word of bits at a time, with their indices copied in 16-byte blocks.
void Rle8EncImpl_t::Encode(const Px_t* pSrc, std::size_t nMaxLen) {
  if (m_nW < 1 || m_nH < 1) return;
  // 40 KB of tables: on the heap rather than the stack.
  const std::unique_ptr<PalIndex_t> pPalIndex = std::make_unique<PalIndex_t>(m_Pal);
  PalIndex_t& PalIndex = *pPalIndex;
  const std::size_t nW = static_cast<std::size_t>(m_nW);
  const std::size_t nWords = (nW + 63) / 64;
  std::vector<std::uint8_t> vIdx(nW + kSlack);  // indices of the row's opaque pixels, in order
  std::vector<std::uint64_t> vMask(nWords);
  std::uint8_t* const pIdx = vIdx.data();
  std::uint64_t* const pMask = vMask.data();
  m_Off.reserve(static_cast<std::size_t>(m_nH));
  // The stream grows in a buffer of its own, not zero-filled (every byte kept is written), and is
  // copied into m_Rle once, at its final size.
  std::unique_ptr<std::uint8_t[]> pBuf;
  std::size_t nCap = 0;
  std::size_t nLen = 0;  // bytes of pBuf in use
  for (int y = 0; y < m_nH; ++y) {
    const Px_t* pRow = pSrc + static_cast<std::size_t>(y) * nW;
    for (std::size_t w = 0; w < nWords; ++w)
      pMask[w] = OpacityBits(pRow + w * 64, nW - w * 64 < 64 ? nW - w * 64 : 64);
    std::uint8_t* pNextIdx = pIdx;
    for (std::size_t w = 0; w < nWords; ++w)
      for (std::uint64_t uBits = pMask[w]; uBits != 0; uBits &= uBits - 1) {
        const Px_t& Px = pRow[w * 64 + static_cast<std::size_t>(__builtin_ctzll(uBits))];
        *pNextIdx++ = static_cast<std::uint8_t>(PalIndex.Find(PxKey(Px), Px));
      }
    if (PalIndex.Overflowed()) {
      // More colours than 8-bit indices can name: keep nothing rather than a stream that draws
      // wrong colours.
      Clear();
      return;
    }

    m_Off.push_back(static_cast<std::uint32_t>(nLen));
    // A row takes at most two bytes per pixel (alternating one-pixel opaque runs).
    if (nCap - nLen < 2 * nW + kSlack) {
      const std::size_t nNewCap = nLen + 2 * nW + kSlack + nCap / 2;
      std::unique_ptr<std::uint8_t[]> pNew(new std::uint8_t[nNewCap]);
      if (nLen > 0) std::memcpy(pNew.get(), pBuf.get(), nLen);
      pBuf = std::move(pNew);
      nCap = nNewCap;
    }
    std::uint8_t* pOut = pBuf.get() + nLen;
    const std::uint8_t* pRunIdx = pIdx;
    // A run closes where the kind changes, at the end of the row, or at 127 pixels. The kind
    // changes at the set bits of mask ^ (mask << 1): walking those bits, the next run end is
    // one bit operation away from the last, not a chain of loads and tests per run.
    bool bOpaque = (pMask[0] & 1) != 0;
    std::size_t nStart = 0;
    std::uint64_t uPrev = bOpaque ? 1 : 0;  // the kind of the pixel left of the current word
    for (std::size_t w = 0; w < nWords; ++w) {
      const std::uint64_t uMask = pMask[w];
      std::uint64_t uChange = uMask ^ (uMask << 1 | uPrev);
      if (w == nWords - 1 && (nW & 63) != 0) uChange &= (std::uint64_t{1} << (nW & 63)) - 1;
      uPrev = uMask >> 63;
      for (; uChange != 0; uChange &= uChange - 1) {
        const std::size_t x = w * 64 + static_cast<std::size_t>(__builtin_ctzll(uChange));
        pOut = PutRuns(pOut, x - nStart, bOpaque, &pRunIdx);
        bOpaque = !bOpaque;
        nStart = x;
      }
    }
    pOut = PutRuns(pOut, nW - nStart, bOpaque, &pRunIdx);
    nLen = static_cast<std::size_t>(pOut - pBuf.get());
    if (nLen > nMaxLen) {
      // Longer than GetRle can count (or the caller allows): no stream rather than a count that
      // wrapped, nor row offsets that would.
      Clear();
      return;
    }
  }
  m_Rle.assign(pBuf.get(), pBuf.get() + nLen);
}

Rle8Enc_t::Rle8Enc_t(const PxFmt8888_t* pSrc, int nW, int nH) : Rle8Enc_t(pSrc, nW, nH, kMaxRle) {}

Rle8Enc_t::Rle8Enc_t(const PxFmt8888_t* pSrc, int nW, int nH, int nMaxRle)
    : m_pImpl(new Rle8EncImpl_t(nW, nH)) {
  ZT_CHECK_IMPL();
  ZT_CHECK_RET(pSrc);
  if (nMaxRle < 1) return;
  m_pImpl->Encode(pSrc, static_cast<std::size_t>(nMaxRle));
  m_pImpl->m_Rle.shrink_to_fit();
  m_pImpl->m_Pal.shrink_to_fit();
  m_pImpl->m_Off.shrink_to_fit();
}

Rle8Enc_t::~Rle8Enc_t() { delete m_pImpl; }

Rle8Enc_t::Rle8Enc_t(Rle8Enc_t&& Other) noexcept : m_pImpl(Other.m_pImpl) {
  Other.m_pImpl = nullptr;
}

Rle8Enc_t& Rle8Enc_t::operator=(Rle8Enc_t&& Other) noexcept {
  if (this != &Other) {
    delete m_pImpl;
    m_pImpl = Other.m_pImpl;
    Other.m_pImpl = nullptr;
  }
  return *this;
}

bool Rle8Enc_t::IsValid() const {
  if (!m_pImpl) return false;  // moved from
  return !m_pImpl->m_Rle.empty();
}

bool Rle8Enc_t::GetSize(int& nW, int& nH) const {
  ZT_CHECK_IMPL_RET(false);
  ZT_CHECK_RETV(IsValid(), false);
  nW = m_pImpl->m_nW;
  nH = m_pImpl->m_nH;
  return true;
}

namespace {

template <typename T>
void GetArray(const std::vector<T>& v, const T*& p, int& nNum) {
  p = v.empty() ? nullptr : v.data();
  nNum = static_cast<int>(v.size());
}

}  // namespace

bool Rle8Enc_t::GetRle(const std::uint8_t*& pRle, int& nNum) const {
  ZT_CHECK_IMPL_RET(false);
  ZT_CHECK_RETV(IsValid(), false);
  GetArray(m_pImpl->m_Rle, pRle, nNum);
  return true;
}

bool Rle8Enc_t::GetPal(const PxFmt8888_t*& pPal, int& nNum) const {
  ZT_CHECK_IMPL_RET(false);
  ZT_CHECK_RETV(IsValid(), false);
  GetArray(m_pImpl->m_Pal, pPal, nNum);
  return true;
}

bool Rle8Enc_t::GetOff(const std::uint32_t*& pOff, int& nNum) const {
  ZT_CHECK_IMPL_RET(false);
  ZT_CHECK_RETV(IsValid(), false);
  GetArray(m_pImpl->m_Off, pOff, nNum);
  return true;
}

}  // namespace zt::ras
