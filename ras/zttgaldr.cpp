// SPDX-License-Identifier: Zlib
#include "ras/zttgaldr.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

#include "ras/detail/ztrbswap.h"
#include "ras/detail/zttgaldr_platform.h"
#include "sys/ztassert.h"

namespace zt::ras {

namespace {

// Where the loader takes its bytes from: an open file or a block of memory. Both know how many
// bytes are left, so a header that promises more pixels than the file holds is refused before
// anything is allocated. Memory also hands out its pixel bytes where they are, so that they are
// converted straight into the result instead of being copied there first.
class FileSrc_t {
 public:
  explicit FileSrc_t(std::FILE* pIn) : m_pIn(pIn) {
    // The size is what lets a tiny file that claims a huge image be refused without trying.
    // Taken in 64 bits: a 32-bit long wraps past 2 GiB.
    if (std::fseek(pIn, 0, SEEK_END) != 0) return;
    const std::int64_t nEnd = platform::TgaTell(pIn);
    if (nEnd < 0 || std::fseek(pIn, 0, SEEK_SET) != 0) return;
    m_nSize = static_cast<std::uint64_t>(nEnd);
  }
  // Reads exactly nBytes or fails.
  bool Read(void* pDst, std::size_t nBytes) {
    if (nBytes > Left() || std::fread(pDst, nBytes, 1, m_pIn) != 1) return false;
    m_nPos += nBytes;
    return true;
  }
  // Passes over nBytes; fails when fewer are left.
  bool Skip(std::uint64_t nBytes) {
    if (nBytes > Left()) return false;
    if (std::fseek(m_pIn, static_cast<long>(nBytes), SEEK_CUR) != 0) return false;
    m_nPos += nBytes;
    return true;
  }
  std::uint64_t Left() const { return m_nSize - m_nPos; }
  // The next nBytes where they already are in memory: never for a file.
  const std::uint8_t* Take(std::size_t) { return nullptr; }

 private:
  std::FILE* m_pIn;
  std::uint64_t m_nSize = 0;
  std::uint64_t m_nPos = 0;
};

class MemSrc_t {
 public:
  MemSrc_t(const void* pData, std::size_t nSize)
      : m_pData(static_cast<const std::uint8_t*>(pData)), m_nSize(nSize) {}
  bool Read(void* pDst, std::size_t nBytes) {
    const std::uint8_t* p = Take(nBytes);
    if (!p) return false;
    std::memcpy(pDst, p, nBytes);
    return true;
  }
  bool Skip(std::uint64_t nBytes) {
    if (nBytes > Left()) return false;
    m_nPos += static_cast<std::size_t>(nBytes);
    return true;
  }
  std::uint64_t Left() const { return m_nSize - m_nPos; }
  // The next nBytes, passed over; null when fewer are left.
  const std::uint8_t* Take(std::size_t nBytes) {
    if (nBytes > Left()) return nullptr;
    const std::uint8_t* p = m_pData + m_nPos;
    m_nPos += nBytes;
    return p;
  }

 private:
  const std::uint8_t* m_pData;
  std::size_t m_nSize;
  std::size_t m_nPos = 0;
};

template <typename Src_T>
bool ReadU8(Src_T& Src, std::uint8_t& uValue) {
  return Src.Read(&uValue, 1);
}

template <typename Src_T>
bool ReadU16(Src_T& Src, std::uint16_t& uValue) {
  std::uint8_t aBytes[2];
  if (!Src.Read(aBytes, 2)) return false;
  uValue = static_cast<std::uint16_t>(aBytes[0] | (aBytes[1] << 8));
  return true;
}

constexpr std::size_t kFileBuf = 64 * 1024;
constexpr std::uint8_t kTrueColour = 2;
constexpr std::uint8_t kTopRowFirst = 1u << 5;

}  // namespace

class TgaLdrImpl_t {
 public:
  template <typename Src_T>
  void Load(Src_T& Src);

  int m_nWidth = 0;
  int m_nHeight = 0;
  int m_nBpp = 0;
  std::unique_ptr<std::uint8_t[]> m_pData;  // left uninitialised: the conversion fills it
  std::size_t m_nData = 0;
};

template <typename Src_T>
void TgaLdrImpl_t::Load(Src_T& Src) {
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
  // From memory the stored bytes are converted on their way into the result; a file's are read
  // into it with the one read and converted in place.
  const std::uint8_t* pStored = Src.Take(nData);
  if (!pStored) {
    if (!Src.Read(pData.get(), nData)) return;
    pStored = pData.get();
  }
  detail::RbSwapImage(detail::RbPath_e::kAuto, pStored, pData.get(), uWidth, uHeight, nPxBytes,
                      !(uDesc & kTopRowFirst));

  m_nWidth = uWidth;
  m_nHeight = uHeight;
  m_nBpp = uDepth;
  m_pData = std::move(pData);
  m_nData = nData;
}

TgaLdr_t::TgaLdr_t(const char* pszFile) : m_pImpl(new TgaLdrImpl_t) {
  ZT_CHECK_IMPL();
  ZT_CHECK_RET(pszFile);
  // One buffer read takes in the header and, for a small image, the pixels too: the stream's
  // default one would cost a read per few kilobytes and more after the size probe. Outlives the
  // stream.
  std::unique_ptr<char[]> pBuf(new char[kFileBuf]);
  std::FILE* pIn = std::fopen(pszFile, "rb");
  if (!pIn) return;
  std::setvbuf(pIn, pBuf.get(), _IOFBF, kFileBuf);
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
