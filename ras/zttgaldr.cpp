#include "ras/zttgaldr.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

#include "sys/ztassert.h"

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "the 32-bit channel exchange below assumes a little-endian machine"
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

// Stored B, G, R (, A) becomes R, G, B (, A): bytes 0 and 2 of each pixel change places.
inline std::uint32_t Swap02(std::uint32_t uPx) {
  return (uPx & 0xFF00FF00u) | ((uPx >> 16) & 0xFFu) | ((uPx & 0xFFu) << 16);
}

void Swizzle32(std::uint8_t* pRow, std::size_t nPx) {
  for (std::size_t i = 0; i < nPx; ++i, pRow += 4) {
    std::uint32_t uPx;
    std::memcpy(&uPx, pRow, 4);
    uPx = Swap02(uPx);
    std::memcpy(pRow, &uPx, 4);
  }
}

void Swizzle24(std::uint8_t* pRow, std::size_t nPx) {
  for (std::size_t i = 0; i < nPx; ++i, pRow += 3) {
    const std::uint8_t uB = pRow[0];
    pRow[0] = pRow[2];
    pRow[2] = uB;
  }
}

// Exchanges two rows and converts both, in one pass over the memory.
void SwapSwizzle32(std::uint8_t* pA, std::uint8_t* pB, std::size_t nPx) {
  for (std::size_t i = 0; i < nPx; ++i, pA += 4, pB += 4) {
    std::uint32_t uA, uB;
    std::memcpy(&uA, pA, 4);
    std::memcpy(&uB, pB, 4);
    uA = Swap02(uA);
    uB = Swap02(uB);
    std::memcpy(pA, &uB, 4);
    std::memcpy(pB, &uA, 4);
  }
}

void SwapSwizzle24(std::uint8_t* pA, std::uint8_t* pB, std::size_t nPx) {
  for (std::size_t i = 0; i < nPx; ++i, pA += 3, pB += 3) {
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

TgaLdr_t::~TgaLdr_t() {
  ZT_CHECK_IMPL();
  delete m_pImpl;
}

bool TgaLdr_t::IsValid() const {
  ZT_CHECK_IMPL();
  return m_pImpl->m_nData != 0;
}

int TgaLdr_t::GetWidth() const {
  ZT_CHECK_IMPL();
  ZT_CHECK_RETV(IsValid(), 0);
  return m_pImpl->m_nWidth;
}

int TgaLdr_t::GetHeight() const {
  ZT_CHECK_IMPL();
  ZT_CHECK_RETV(IsValid(), 0);
  return m_pImpl->m_nHeight;
}

const std::uint8_t* TgaLdr_t::GetData888() const {
  ZT_CHECK_IMPL();
  ZT_CHECK_RETV(IsValid(), 0);
  return m_pImpl->m_nBpp == 24 ? m_pImpl->m_pData.get() : nullptr;
}

const std::uint8_t* TgaLdr_t::GetData8888() const {
  ZT_CHECK_IMPL();
  ZT_CHECK_RETV(IsValid(), 0);
  return m_pImpl->m_nBpp == 32 ? m_pImpl->m_pData.get() : nullptr;
}

}  // namespace zt::ras
