#include "ras/ztrle8enc.h"

#include <cstddef>
#include <cstring>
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
// without its cost per pixel: a cache of the last colour (runs of one colour are common) in
// front of an open-addressing table with room for every entry an 8-bit index can name.
class PalIndex_t {
 public:
  explicit PalIndex_t(std::vector<Px_t>& Pal) : m_Pal(Pal) {
    for (Slot_t& Slot : m_aSlots) Slot.nIdx = -1;
  }

  // The index of Px, appending it to the palette when it is new; -1 when the palette is full.
  int Find(const Px_t& Px) {
    const std::uint32_t uKey = PxKey(Px);
    if (m_nLastIdx >= 0 && uKey == m_uLastKey) return m_nLastIdx;
    std::uint32_t u = (uKey * 0x9e3779b1u) >> (32 - kSlotBits);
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
    m_uLastKey = uKey;
    m_nLastIdx = m_aSlots[u].nIdx;
    return m_nLastIdx;
  }

 private:
  static constexpr int kSlotBits = 10;  // 1024 slots: at most a quarter used, probes stay short
  static constexpr std::uint32_t kSlots = 1u << kSlotBits;
  struct Slot_t {
    std::uint32_t uKey;
    int nIdx;
  };
  std::vector<Px_t>& m_Pal;
  Slot_t m_aSlots[kSlots];
  std::uint32_t m_uLastKey = 0;
  int m_nLastIdx = -1;
};

}  // namespace

class Rle8EncImpl_t {
 public:
  Rle8EncImpl_t(int nW, int nH) : m_nW(nW), m_nH(nH) {}

  void Encode(const Px_t* pSrc);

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

void Rle8EncImpl_t::Encode(const Px_t* pSrc) {
  if (m_nW < 1 || m_nH < 1) return;
  PalIndex_t PalIndex(m_Pal);
  const std::size_t nW = static_cast<std::size_t>(m_nW);
  m_Off.reserve(static_cast<std::size_t>(m_nH));
  std::size_t nLen = 0;  // bytes of m_Rle in use; the vector is kept larger while rows are added
  for (int y = 0; y < m_nH; ++y) {
    const Px_t* pRow = pSrc + static_cast<std::size_t>(y) * nW;
    m_Off.push_back(static_cast<std::uint32_t>(nLen));
    // A row takes at most two bytes per pixel (alternating one-pixel opaque runs).
    if (m_Rle.size() - nLen < 2 * nW) m_Rle.resize(nLen + 2 * nW + m_Rle.size() / 2);
    std::uint8_t* pOut = m_Rle.data() + nLen;
    std::size_t x = 0;
    while (x < nW) {
      const bool bOpaque = pRow[x].m_A != 0;
      std::size_t n = 1;
      while (x + n < nW && n < kMaxRun && (pRow[x + n].m_A != 0) == bOpaque) ++n;
      *pOut++ = static_cast<std::uint8_t>((n << 1) | (bOpaque ? 1 : 0));
      if (bOpaque) {
        for (std::size_t i = 0; i < n; ++i) {
          const int nIdx = PalIndex.Find(pRow[x + i]);
          if (nIdx < 0) {
            // More colours than 8-bit indices can name: keep nothing rather than a stream
            // that draws wrong colours.
            m_Rle.clear();
            m_Pal.clear();
            m_Off.clear();
            return;
          }
          *pOut++ = static_cast<std::uint8_t>(nIdx);
        }
      }
      x += n;
    }
    nLen = static_cast<std::size_t>(pOut - m_Rle.data());
  }
  m_Rle.resize(nLen);
}

Rle8Enc_t::Rle8Enc_t(const PxFmt8888_t* pSrc, int nW, int nH)
    : m_pImpl(new Rle8EncImpl_t(nW, nH)) {
  ZT_CHECK_IMPL();
  ZT_CHECK_RET(pSrc);
  m_pImpl->Encode(pSrc);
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
