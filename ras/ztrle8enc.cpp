#include "ras/ztrle8enc.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

#include "sys/ztassert.h"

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
  // Empty cache slots hold key 0, which has alpha 0 and so never equals an opaque pixel.
  explicit PalIndex_t(std::vector<Px_t>& Pal) : m_Pal(Pal) {
    for (Slot_t& Slot : m_aSlots) Slot = {0, -1};
    for (Slot_t& Slot : m_aCache) Slot = {0, -1};
  }

  // The index of the opaque colour uKey (the pixel Px), appending it to the palette when it is
  // new; -1 when the palette is full.
  int Find(std::uint32_t uKey, const Px_t& Px) {
    const std::uint32_t uHash = uKey * 0x9e3779b1u;
    Slot_t& Cached = m_aCache[uHash >> (32 - kCacheBits)];
    if (Cached.uKey == uKey) return Cached.nIdx;
    std::uint32_t u = uHash >> (32 - kSlotBits);
    for (;; u = (u + 1) & (kSlots - 1)) {
      Slot_t& Slot = m_aSlots[u];
      if (Slot.nIdx < 0) {
        if (static_cast<int>(m_Pal.size()) == kMaxPal) return -1;
        Slot.uKey = uKey;
        Slot.nIdx = static_cast<int>(m_Pal.size());
        m_Pal.push_back(Px);
        break;
      }
      if (Slot.uKey == uKey) break;
    }
    Cached = m_aSlots[u];
    return Cached.nIdx;
  }

 private:
  static constexpr int kSlotBits = 10;  // 1024 slots: at most a quarter used, probes stay short
  static constexpr std::uint32_t kSlots = 1u << kSlotBits;
  static constexpr int kCacheBits = 12;
  struct Slot_t {
    std::uint32_t uKey;
    int nIdx;
  };
  std::vector<Px_t>& m_Pal;
  Slot_t m_aSlots[kSlots];
  Slot_t m_aCache[1u << kCacheBits];
};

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

void Rle8EncImpl_t::Encode(const Px_t* pSrc, std::size_t nMaxLen) {
  if (m_nW < 1 || m_nH < 1) return;
  // 40 KB of tables: on the heap rather than the stack.
  const std::unique_ptr<PalIndex_t> pPalIndex = std::make_unique<PalIndex_t>(m_Pal);
  PalIndex_t& PalIndex = *pPalIndex;
  const std::size_t nW = static_cast<std::size_t>(m_nW);
  m_Off.reserve(static_cast<std::size_t>(m_nH));
  std::size_t nLen = 0;  // bytes of m_Rle in use; the vector is kept larger while rows are added
  std::uint32_t uLastKey = 0;  // alpha 0: no opaque pixel matches it before the first lookup
  int nLastIdx = -1;
  for (int y = 0; y < m_nH; ++y) {
    const Px_t* pRow = pSrc + static_cast<std::size_t>(y) * nW;
    m_Off.push_back(static_cast<std::uint32_t>(nLen));
    // A row takes at most two bytes per pixel (alternating one-pixel opaque runs).
    if (m_Rle.size() - nLen < 2 * nW) m_Rle.resize(nLen + 2 * nW + m_Rle.size() / 2);
    std::uint8_t* pOut = m_Rle.data() + nLen;
    std::size_t x = 0;
    // A run closes where the kind changes, at the end of the row, or at 127 pixels. An opaque
    // run writes its indices while it is scanned, and its control byte once its length is known.
    while (x < nW) {
      const std::size_t nMax = nW - x < kMaxRun ? nW - x : kMaxRun;
      const Px_t* pRun = pRow + x;
      std::uint8_t* pCtl = pOut++;
      std::size_t n = 0;
      if (pRun[0].m_A != 0) {
        do {
          // Neighbours often share a colour: the last one is checked first.
          const std::uint32_t uKey = PxKey(pRun[n]);
          if (uKey != uLastKey) {
            nLastIdx = PalIndex.Find(uKey, pRun[n]);
            uLastKey = uKey;
            if (nLastIdx < 0) {
              // More colours than 8-bit indices can name: keep nothing rather than a stream
              // that draws wrong colours.
              Clear();
              return;
            }
          }
          *pOut++ = static_cast<std::uint8_t>(nLastIdx);
        } while (++n < nMax && pRun[n].m_A != 0);
        *pCtl = static_cast<std::uint8_t>(n << 1 | 1);
      } else {
        while (++n < nMax && pRun[n].m_A == 0) {
        }
        *pCtl = static_cast<std::uint8_t>(n << 1);
      }
      x += n;
    }
    nLen = static_cast<std::size_t>(pOut - m_Rle.data());
    if (nLen > nMaxLen) {
      // Longer than GetRle can count (or the caller allows): no stream rather than a count that
      // wrapped, nor row offsets that would.
      Clear();
      return;
    }
  }
  m_Rle.resize(nLen);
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

bool Rle8Enc_t::IsValid() const {
  ZT_CHECK_IMPL();
  return !m_pImpl->m_Rle.empty();
}

bool Rle8Enc_t::GetSize(int& nW, int& nH) const {
  ZT_CHECK_IMPL();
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
  ZT_CHECK_IMPL();
  ZT_CHECK_RETV(IsValid(), false);
  GetArray(m_pImpl->m_Rle, pRle, nNum);
  return true;
}

bool Rle8Enc_t::GetPal(const PxFmt8888_t*& pPal, int& nNum) const {
  ZT_CHECK_IMPL();
  ZT_CHECK_RETV(IsValid(), false);
  GetArray(m_pImpl->m_Pal, pPal, nNum);
  return true;
}

bool Rle8Enc_t::GetOff(const std::uint32_t*& pOff, int& nNum) const {
  ZT_CHECK_IMPL();
  ZT_CHECK_RETV(IsValid(), false);
  GetArray(m_pImpl->m_Off, pOff, nNum);
  return true;
}

}  // namespace zt::ras
