#include "ras/zttgaldr.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

#include "sys/ztassert.h"

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "the channel exchange below works on little-endian words"
#endif

namespace zt::ras {

namespace {

// Where the loader takes its bytes from: an open file or a block of memory. Both know how many
// bytes are left, so a header that promises more pixels than the file holds is refused before
// anything is allocated.
class TgaSrc_i {
 public:
  virtual ~TgaSrc_i() = default;
  // Reads exactly nBytes or fails.
  virtual bool Read(void* pDst, std::size_t nBytes) = 0;
  // Passes over nBytes; fails when fewer are left.
  virtual bool Skip(std::uint64_t nBytes) = 0;
  virtual std::uint64_t Left() const = 0;
};

class FileSrc_t final : public TgaSrc_i {
 public:
  explicit FileSrc_t(std::FILE* pIn) : m_pIn(pIn) {
    // The size is what lets a tiny file that claims a huge image be refused without trying.
    if (std::fseek(pIn, 0, SEEK_END) != 0) return;
    const long nEnd = std::ftell(pIn);
    if (nEnd < 0 || std::fseek(pIn, 0, SEEK_SET) != 0) return;
    m_nSize = static_cast<std::uint64_t>(nEnd);
  }
  bool Read(void* pDst, std::size_t nBytes) override {
    if (nBytes > Left() || std::fread(pDst, nBytes, 1, m_pIn) != 1) return false;
    m_nPos += nBytes;
    return true;
  }
  bool Skip(std::uint64_t nBytes) override {
    if (nBytes > Left()) return false;
    if (std::fseek(m_pIn, static_cast<long>(nBytes), SEEK_CUR) != 0) return false;
    m_nPos += nBytes;
    return true;
  }
  std::uint64_t Left() const override { return m_nSize - m_nPos; }

 private:
  std::FILE* m_pIn;
  std::uint64_t m_nSize = 0;
  std::uint64_t m_nPos = 0;
};

class MemSrc_t final : public TgaSrc_i {
 public:
  MemSrc_t(const void* pData, std::size_t nSize)
      : m_pData(static_cast<const std::uint8_t*>(pData)), m_nSize(nSize) {}
  bool Read(void* pDst, std::size_t nBytes) override {
    if (nBytes > Left()) return false;
    std::memcpy(pDst, m_pData + m_nPos, nBytes);
    m_nPos += nBytes;
    return true;
  }
  bool Skip(std::uint64_t nBytes) override {
    if (nBytes > Left()) return false;
    m_nPos += static_cast<std::size_t>(nBytes);
    return true;
  }
  std::uint64_t Left() const override { return m_nSize - m_nPos; }

 private:
  const std::uint8_t* m_pData;
  std::size_t m_nSize;
  std::size_t m_nPos = 0;
};

bool ReadU8(TgaSrc_i& Src, std::uint8_t& uValue) { return Src.Read(&uValue, 1); }

bool ReadU16(TgaSrc_i& Src, std::uint16_t& uValue) {
  std::uint8_t aBytes[2];
  if (!Src.Read(aBytes, 2)) return false;
  uValue = static_cast<std::uint16_t>(aBytes[0] | (aBytes[1] << 8));
  return true;
}

// Stored B, G, R (, A) becomes R, G, B (, A): bytes 0 and 2 of each pixel change places. The
// work is done on 64-bit words with shifts and masks, several pixels at a time.

inline std::uint64_t Load64(const std::uint8_t* p) {
  std::uint64_t u;
  std::memcpy(&u, p, 8);
  return u;
}

inline void Store64(std::uint8_t* p, std::uint64_t u) { std::memcpy(p, &u, 8); }

// Two 32-bit pixels in one word.
inline std::uint64_t Swap02x2(std::uint64_t u) {
  constexpr std::uint64_t kKeep = 0xFF00FF00FF00FF00ull, kLow = 0x000000FF000000FFull;
  return (u & kKeep) | ((u >> 16) & kLow) | ((u & kLow) << 16);
}

inline void SwapPixel(std::uint8_t* p) {
  const std::uint8_t u = p[0];
  p[0] = p[2];
  p[2] = u;
}

// Eight 24-bit pixels are 24 bytes, three words. In byte i of the block, i % 3 == 0 takes the
// byte two places on, i % 3 == 2 the byte two places back, i % 3 == 1 stays: kPhase[k][n]
// selects the bytes of phase n in word k.
constexpr std::uint64_t PhaseMask(int nWord, int nPhase) {
  std::uint64_t u = 0;
  for (int b = 0; b < 8; ++b)
    if ((8 * nWord + b) % 3 == nPhase) u |= std::uint64_t{0xFF} << (8 * b);
  return u;
}

constexpr std::uint64_t kPhase[3][3] = {
    {PhaseMask(0, 0), PhaseMask(0, 1), PhaseMask(0, 2)},
    {PhaseMask(1, 0), PhaseMask(1, 1), PhaseMask(1, 2)},
    {PhaseMask(2, 0), PhaseMask(2, 1), PhaseMask(2, 2)},
};

struct Block24_t {
  std::uint64_t w0, w1, w2;
  void Load(const std::uint8_t* p) {
    w0 = Load64(p);
    w1 = Load64(p + 8);
    w2 = Load64(p + 16);
  }
  void Store(std::uint8_t* p) const {
    Store64(p, w0);
    Store64(p + 8, w1);
    Store64(p + 16, w2);
  }
  void Swap02() {
    const std::uint64_t u0 = ((w0 >> 16 | w1 << 48) & kPhase[0][0]) | (w0 & kPhase[0][1]) |
                             ((w0 << 16) & kPhase[0][2]);
    const std::uint64_t u1 = ((w1 >> 16 | w2 << 48) & kPhase[1][0]) | (w1 & kPhase[1][1]) |
                             ((w1 << 16 | w0 >> 48) & kPhase[1][2]);
    const std::uint64_t u2 = ((w2 >> 16) & kPhase[2][0]) | (w2 & kPhase[2][1]) |
                             ((w2 << 16 | w1 >> 48) & kPhase[2][2]);
    w0 = u0;
    w1 = u1;
    w2 = u2;
  }
};

void Swizzle32(std::uint8_t* p, std::size_t nPx) {
  std::size_t i = 0;
  for (; i + 2 <= nPx; i += 2, p += 8) Store64(p, Swap02x2(Load64(p)));
  if (i < nPx) SwapPixel(p);
}

void Swizzle24(std::uint8_t* p, std::size_t nPx) {
  std::size_t i = 0;
  for (; i + 8 <= nPx; i += 8, p += 24) {
    Block24_t B;
    B.Load(p);
    B.Swap02();
    B.Store(p);
  }
  for (; i < nPx; ++i, p += 3) SwapPixel(p);
}

// Exchanges two rows and converts both, in one pass over the memory.
void SwapSwizzle32(std::uint8_t* pA, std::uint8_t* pB, std::size_t nPx) {
  std::size_t i = 0;
  for (; i + 2 <= nPx; i += 2, pA += 8, pB += 8) {
    const std::uint64_t uA = Load64(pA), uB = Load64(pB);
    Store64(pA, Swap02x2(uB));
    Store64(pB, Swap02x2(uA));
  }
  if (i < nPx) {
    std::uint8_t aA[4];
    std::memcpy(aA, pA, 4);
    std::memcpy(pA, pB, 4);
    std::memcpy(pB, aA, 4);
    SwapPixel(pA);
    SwapPixel(pB);
  }
}

void SwapSwizzle24(std::uint8_t* pA, std::uint8_t* pB, std::size_t nPx) {
  std::size_t i = 0;
  for (; i + 8 <= nPx; i += 8, pA += 24, pB += 24) {
    Block24_t A, B;
    A.Load(pA);
    B.Load(pB);
    A.Swap02();
    B.Swap02();
    A.Store(pB);
    B.Store(pA);
  }
  for (; i < nPx; ++i, pA += 3, pB += 3) {
    const std::uint8_t a0 = pA[0], a1 = pA[1], a2 = pA[2];
    pA[0] = pB[2];
    pA[1] = pB[1];
    pA[2] = pB[0];
    pB[0] = a2;
    pB[1] = a1;
    pB[2] = a0;
  }
}

constexpr std::uint8_t kTrueColour = 2;
constexpr std::uint8_t kTopRowFirst = 1u << 5;

}  // namespace

class TgaLdrImpl_t {
 public:
  void Load(TgaSrc_i& Src);

  int m_nWidth = 0;
  int m_nHeight = 0;
  int m_nBpp = 0;
  std::unique_ptr<std::uint8_t[]> m_pData;  // left uninitialised: the one read fills it
  std::size_t m_nData = 0;
};

void TgaLdrImpl_t::Load(TgaSrc_i& Src) {
  std::uint8_t uIdLen, uCmapType, uImageType, uCmapEntryBits, uDepth, uDesc;
  std::uint16_t uCmapFirst, uCmapLen, uOrgX, uOrgY, uWidth, uHeight;
  if (!ReadU8(Src, uIdLen) || !ReadU8(Src, uCmapType) || !ReadU8(Src, uImageType) ||
      !ReadU16(Src, uCmapFirst) || !ReadU16(Src, uCmapLen) || !ReadU8(Src, uCmapEntryBits) ||
      !ReadU16(Src, uOrgX) || !ReadU16(Src, uOrgY) || !ReadU16(Src, uWidth) ||
      !ReadU16(Src, uHeight) || !ReadU8(Src, uDepth) || !ReadU8(Src, uDesc))
    return;
  if (uImageType != kTrueColour || (uDepth != 24 && uDepth != 32)) return;

  std::uint64_t nSkip = uIdLen;
  if (uCmapType == 1) nSkip += std::uint64_t{uCmapLen} * ((uCmapEntryBits + 7u) / 8u);
  if (!Src.Skip(nSkip)) return;

  // At most 65535 * 65535 * 4 bytes: computed in 64 bits, and never allocated unless present.
  const std::size_t nPxBytes = uDepth / 8u;
  const std::uint64_t nSize = std::uint64_t{uWidth} * uHeight * nPxBytes;
  if (nSize == 0 || nSize > Src.Left() || nSize > std::numeric_limits<std::size_t>::max()) return;
  const std::size_t nData = static_cast<std::size_t>(nSize);
  std::unique_ptr<std::uint8_t[]> pData(new std::uint8_t[nData]);
  if (!Src.Read(pData.get(), nData)) return;

  const std::size_t nRowPx = uWidth;
  const std::size_t nRowBytes = nRowPx * nPxBytes;
  const bool b32 = uDepth == 32;
  if (uDesc & kTopRowFirst) {
    if (b32)
      Swizzle32(pData.get(), nRowPx * uHeight);
    else
      Swizzle24(pData.get(), nRowPx * uHeight);
  } else {
    for (std::size_t i = 0; i < uHeight / 2u; ++i) {
      std::uint8_t* pTop = pData.get() + i * nRowBytes;
      std::uint8_t* pBottom = pData.get() + (uHeight - 1u - i) * nRowBytes;
      if (b32)
        SwapSwizzle32(pTop, pBottom, nRowPx);
      else
        SwapSwizzle24(pTop, pBottom, nRowPx);
    }
    if (uHeight % 2u) {
      std::uint8_t* pMiddle = pData.get() + (uHeight / 2u) * nRowBytes;
      if (b32)
        Swizzle32(pMiddle, nRowPx);
      else
        Swizzle24(pMiddle, nRowPx);
    }
  }

  m_nWidth = uWidth;
  m_nHeight = uHeight;
  m_nBpp = uDepth;
  m_pData = std::move(pData);
  m_nData = nData;
}

TgaLdr_t::TgaLdr_t(const char* pszFile) : m_pImpl(new TgaLdrImpl_t) {
  ZT_CHECK_IMPL();
  ZT_CHECK_RET(pszFile);
  std::FILE* pIn = std::fopen(pszFile, "rb");
  if (!pIn) return;
  {
    FileSrc_t Src(pIn);
    m_pImpl->Load(Src);
  }
  std::fclose(pIn);
}

TgaLdr_t::TgaLdr_t(const void* pData, std::size_t nSize) : m_pImpl(new TgaLdrImpl_t) {
  ZT_CHECK_IMPL();
  ZT_CHECK_RET(pData || !nSize);
  MemSrc_t Src(pData, nSize);
  m_pImpl->Load(Src);
}

TgaLdr_t::~TgaLdr_t() { delete m_pImpl; }

TgaLdr_t::TgaLdr_t(TgaLdr_t&& Other) noexcept : m_pImpl(Other.m_pImpl) {
  Other.m_pImpl = nullptr;
}

TgaLdr_t& TgaLdr_t::operator=(TgaLdr_t&& Other) noexcept {
  if (this != &Other) {
    delete m_pImpl;
    m_pImpl = Other.m_pImpl;
    Other.m_pImpl = nullptr;
  }
  return *this;
}

bool TgaLdr_t::IsValid() const {
  if (!m_pImpl) return false;  // moved from
  return m_pImpl->m_nData != 0;
}

int TgaLdr_t::GetWidth() const {
  ZT_CHECK_IMPL_RET(0);
  ZT_CHECK_RETV(IsValid(), 0);
  return m_pImpl->m_nWidth;
}

int TgaLdr_t::GetHeight() const {
  ZT_CHECK_IMPL_RET(0);
  ZT_CHECK_RETV(IsValid(), 0);
  return m_pImpl->m_nHeight;
}

const std::uint8_t* TgaLdr_t::GetData888() const {
  ZT_CHECK_IMPL_RET(nullptr);
  ZT_CHECK_RETV(IsValid(), 0);
  return m_pImpl->m_nBpp == 24 ? m_pImpl->m_pData.get() : nullptr;
}

const std::uint8_t* TgaLdr_t::GetData8888() const {
  ZT_CHECK_IMPL_RET(nullptr);
  ZT_CHECK_RETV(IsValid(), 0);
  return m_pImpl->m_nBpp == 32 ? m_pImpl->m_pData.get() : nullptr;
}

}  // namespace zt::ras
