// SPDX-License-Identifier: Zlib
#include "ras/ztbmffnt.h"

#include <stdio.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "ras/detail/ztbmffnt_platform.h"
#include "sys/ztassert.h"

namespace zt::ras {

namespace {

constexpr std::uint32_t kBmfId = 0x1AD5E6E1u;
constexpr std::uint8_t kBmfVersion = 17;
constexpr std::uint8_t kNewline = 10;

// The largest file whose every byte can matter: the fixed header, the longest palette and info
// text, and 255 glyph records of 255 x 255 pixels. Whatever lies behind is never looked at, so
// it is not read either (a directory or device can claim any size).
constexpr std::size_t kMaxBmfBytes = 17 + 3 * 255 + 1 + 255 + 2 + 255 * (6 + 255 * 255);

// Reads forward through the file bytes and never past their end.
class Cursor_t {
 public:
  Cursor_t(const std::uint8_t* pData, std::size_t nSize) : m_pData(pData), m_nSize(nSize) {}
  bool U8(std::uint8_t& uValue) {
    if (m_nPos >= m_nSize) return false;
    uValue = m_pData[m_nPos++];
    return true;
  }
  bool S8(std::int8_t& nValue) {
    std::uint8_t uValue;
    if (!U8(uValue)) return false;
    nValue = static_cast<std::int8_t>(uValue);
    return true;
  }
  // The address of the next nBytes bytes, which are passed over; null when fewer are left.
  const std::uint8_t* Take(std::size_t nBytes) {
    if (nBytes > m_nSize - m_nPos) return nullptr;
    const std::uint8_t* p = m_pData + m_nPos;
    m_nPos += nBytes;
    return p;
  }

 private:
  const std::uint8_t* m_pData;
  std::size_t m_nSize;
  std::size_t m_nPos = 0;
};

struct Hdr_t {
  bool m_bParsed = false;
  std::uint32_t m_uId = 0;
  std::uint8_t m_uVersion = 0;
  std::uint8_t m_uLineHeight = 0;
  std::uint8_t m_uByte6 = 0;
  std::uint8_t m_uByte7 = 0;
  std::int8_t m_nAddSpace = 0;
  std::uint8_t m_aBytes9[3] = {};
  std::uint32_t m_uByte12 = 0;
  std::uint8_t m_uPalSize = 0;
  const std::uint8_t* m_pPal = nullptr;
  std::uint8_t m_uInfoLen = 0;
  const std::uint8_t* m_pInfo = nullptr;
  std::uint8_t m_uNumChars = 0;
  const std::uint8_t* m_pChars = nullptr;
};

struct Char_t {
  bool m_bPresent = false;
  std::uint8_t m_uID = 0;
  std::uint8_t m_uW = 0;
  std::uint8_t m_uH = 0;
  std::int8_t m_nX = 0;
  std::int8_t m_nY = 0;
  std::uint8_t m_uAdvance = 0;
  const std::uint8_t* m_pData = nullptr;
};

enum class Parse_t { kOk, kTruncated, kWrongId, kWrongVersion };

// Parses the header of the file bytes; its addresses point into them.
Parse_t ParseHdr(const std::uint8_t* pData, std::size_t nSize, Hdr_t& Hdr) {
  Cursor_t Cur(pData, nSize);
  const std::uint8_t* pId = Cur.Take(4);
  if (!pId) return Parse_t::kTruncated;
  Hdr.m_uId = pId[0] | (pId[1] << 8) | (pId[2] << 16) | (std::uint32_t{pId[3]} << 24);
  if (Hdr.m_uId != kBmfId) return Parse_t::kWrongId;
  if (!Cur.U8(Hdr.m_uVersion)) return Parse_t::kTruncated;
  if (Hdr.m_uVersion != kBmfVersion) return Parse_t::kWrongVersion;
  std::uint8_t uByte12, uSkip;
  if (!Cur.U8(Hdr.m_uLineHeight) || !Cur.U8(Hdr.m_uByte6) || !Cur.U8(Hdr.m_uByte7) ||
      !Cur.S8(Hdr.m_nAddSpace) || !Cur.U8(Hdr.m_aBytes9[0]) || !Cur.U8(Hdr.m_aBytes9[1]) ||
      !Cur.U8(Hdr.m_aBytes9[2]) || !Cur.U8(uByte12) || !Cur.Take(3) || !Cur.U8(Hdr.m_uPalSize))
    return Parse_t::kTruncated;
  Hdr.m_uByte12 = uByte12;
  Hdr.m_pPal = Cur.Take(3u * Hdr.m_uPalSize);
  if (!Hdr.m_pPal || !Cur.U8(Hdr.m_uInfoLen)) return Parse_t::kTruncated;
  Hdr.m_pInfo = Cur.Take(Hdr.m_uInfoLen);
  // The glyph count is a 2-byte field of which only the first byte counts.
  if (!Hdr.m_pInfo || !Cur.U8(Hdr.m_uNumChars) || !Cur.U8(uSkip)) return Parse_t::kTruncated;
  Hdr.m_pChars = Cur.Take(0);
  Hdr.m_bParsed = true;
  return Parse_t::kOk;
}

// Reads the whole file; false when there is no file to read.
bool ReadFile(const char* pszFile, std::vector<std::uint8_t>& Data) {
  ZT_CHECK_RETV(pszFile, false);
  FILE* pIn = ::fopen(pszFile, "rb");
  if (!pIn) return false;
  ZT_CHECK_EXP(::fseek(pIn, 0, SEEK_END) == 0);
  // In 64 bits, and cut before it becomes a size_t: a 32-bit long or size_t wraps past 2 or 4 GiB.
  const std::int64_t nEnd = platform::BmfTell(pIn);
  ZT_CHECK_EXP(::fseek(pIn, 0, SEEK_SET) == 0);
  const std::size_t nFileSize =
      nEnd > 0 ? static_cast<std::size_t>(std::min<std::int64_t>(nEnd, kMaxBmfBytes)) : 0;
  Data.resize(nFileSize);
  // An empty file has nothing to read; it is reported as empty below.
  if (nFileSize != 0) {
    ZT_CHECK_EXP(::fread(&Data[0], nFileSize, 1, pIn) == 1);
    if (::ferror(pIn)) {
      Data.clear();  // how much arrived is unknown
    } else if (::feof(pIn)) {
      // The file shrank since it was measured: go on with what was read.
      const std::int64_t nGot = platform::BmfTell(pIn);
      Data.resize(nGot > 0 ? static_cast<std::size_t>(std::min<std::int64_t>(nGot, nFileSize)) : 0);
    }
  }
  ::fclose(pIn);
  return true;
}

}  // namespace

class BmfFntImpl_t {
 public:
  void Load(std::vector<std::uint8_t> Data);
  // Px_T: std::uint32_t or PxFmt8888_t, both four bytes in memory order red, green, blue, alpha.
  template <typename Px_T>
  void Draw(int x, int y, const char* pszText, Px_T* pDst, int nDstW, int nDstH,
            int nClipX0, int nClipY0, int nClipX1, int nClipY1) const;

  std::vector<std::uint8_t> m_Data;
  Hdr_t m_Hdr;
  std::vector<Char_t> m_Chars;
  std::uint32_t m_aColours[256] = {};  // drawn pixel of glyph pixel value k; 0 for k = 0

 private:
  bool BuildChars();
  void Clear();
};

void BmfFntImpl_t::Clear() {
  m_Data.clear();
  m_Hdr = Hdr_t();
  m_Chars.clear();
}

void BmfFntImpl_t::Load(std::vector<std::uint8_t> Data) {
  ZT_CHECK(!Data.empty());
  if (Data.empty()) return;

  Hdr_t Hdr;
  switch (ParseHdr(Data.data(), Data.size(), Hdr)) {
    case Parse_t::kOk:
      break;
    case Parse_t::kWrongId:
      ZT_CHECK_FAIL("Wrong BMF identifier!");
      return;
    case Parse_t::kWrongVersion:
      ZT_CHECK_FAIL("Wrong BMF version!");
      return;
    case Parse_t::kTruncated:
      ZT_CHECK_FAIL("Truncated BMF file!");
      return;
  }

  m_Data = std::move(Data);
  ParseHdr(m_Data.data(), m_Data.size(), m_Hdr);
  if (!BuildChars()) {
    ZT_CHECK_FAIL("Truncated BMF file!");
    Clear();
    return;
  }

  for (unsigned k = 1; k <= m_Hdr.m_uPalSize; ++k) {
    const std::uint8_t* pRgb = m_Hdr.m_pPal + 3 * (k - 1);
    const std::uint8_t aPx[4] = {static_cast<std::uint8_t>(pRgb[0] * 4),
                                 static_cast<std::uint8_t>(pRgb[1] * 4),
                                 static_cast<std::uint8_t>(pRgb[2] * 4), 255};
    std::memcpy(&m_aColours[k], aPx, 4);
  }
}

// Fills the glyph table; false when a record or its pixels run past the end of the file.
bool BmfFntImpl_t::BuildChars() {
  m_Chars.assign(256, Char_t());
  const std::uint8_t* pEnd = m_Data.data() + m_Data.size();
  Cursor_t Cur(m_Hdr.m_pChars, static_cast<std::size_t>(pEnd - m_Hdr.m_pChars));
  for (unsigned i = 0; i < m_Hdr.m_uNumChars; ++i) {
    Char_t Char;
    if (!Cur.U8(Char.m_uID) || !Cur.U8(Char.m_uW) || !Cur.U8(Char.m_uH) || !Cur.S8(Char.m_nX) ||
        !Cur.S8(Char.m_nY) || !Cur.U8(Char.m_uAdvance))
      return false;
    const std::size_t nPx = std::size_t{Char.m_uW} * Char.m_uH;
    Char.m_pData = Cur.Take(nPx);
    if (!Char.m_pData) return false;
    // Always true for an 8-bit code; kept as the record's documented invariant.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wtautological-constant-out-of-range-compare"
#pragma clang diagnostic ignored "-Wtautological-unsigned-zero-compare"
#elif defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wtype-limits"
#endif
    ZT_CHECK(Char.m_uID >= 0 && Char.m_uID < 256);
#if defined(__clang__)
#pragma clang diagnostic pop
#elif defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
    // A pixel value k names palette colour k - 1: anything past the palette drops the glyph.
    const std::uint8_t* pMax = std::max_element(Char.m_pData, Char.m_pData + nPx);
    if (nPx != 0 && *pMax > m_Hdr.m_uPalSize) {
      ZT_CHECK_FAIL("BMF glyph colour outside the palette!");
      continue;
    }
    Char.m_bPresent = true;
    m_Chars[Char.m_uID] = Char;
  }
  return true;
}

template <typename Px_T>
void BmfFntImpl_t::Draw(int x, int y, const char* pszText, Px_T* pDst, int nDstW,
                        int nDstH, int nClipX0, int nClipY0, int nClipX1, int nClipY1) const {
  if (m_Chars.empty()) return;
  // The clip rectangle, with the -1 ends of the blitters, always cut to the destination.
  const std::int64_t nX0 = std::max(nClipX0, 0);
  const std::int64_t nY0 = std::max(nClipY0, 0);
  const std::int64_t nX1 = std::min(nClipX1 == -1 ? nDstW : nClipX1, nDstW);
  const std::int64_t nY1 = std::min(nClipY1 == -1 ? nDstH : nClipY1, nDstH);
  if (nX0 >= nX1 || nY0 >= nY1) return;

  // 64 bits: a long text moves the pen far beyond any int without overflowing.
  std::int64_t nPenX = 0;
  std::int64_t nLine = 0;
  for (const char* pc = pszText; *pc; ++pc) {
    const std::uint8_t uCode = static_cast<std::uint8_t>(*pc);
    const Char_t& Char = m_Chars[uCode];
    if (!Char.m_bPresent) continue;
    if (uCode == kNewline) {
      nPenX = 0;
      nLine += m_Hdr.m_uLineHeight;
      continue;
    }
    const std::uint8_t* pCharData = Char.m_pData;
    ZT_CHECK(pCharData);
    if (pCharData) {
      const std::int64_t nGX = x + nPenX + Char.m_nX;
      const std::int64_t nGY = y + nLine + Char.m_nY;
      const std::int64_t k0 = std::max<std::int64_t>(0, nX0 - nGX);
      const std::int64_t k1 = std::min<std::int64_t>(Char.m_uW, nX1 - nGX);
      const std::int64_t j0 = std::max<std::int64_t>(0, nY0 - nGY);
      const std::int64_t j1 = std::min<std::int64_t>(Char.m_uH, nY1 - nGY);
      if (k0 < k1 && j0 < j1) {
        // What is left of the glyph lies inside the clip: at most 255 x 255 pixels.
        const int nW = static_cast<int>(k1 - k0), nH = static_cast<int>(j1 - j0);
        const std::uint8_t* pSrc = pCharData + j0 * Char.m_uW + k0;
        Px_T* pOut = pDst + static_cast<std::size_t>((nGY + j0) * nDstW + nGX + k0);
        // Copied as bytes: the colour table is of words, the destination of either type.
        for (int j = 0; j < nH; ++j, pSrc += Char.m_uW, pOut += nDstW)
          for (int k = 0; k < nW; ++k)
            if (const std::uint8_t f = pSrc[k]) std::memcpy(&pOut[k], &m_aColours[f], 4);
      }
    }
    nPenX += Char.m_uAdvance + m_Hdr.m_nAddSpace;
  }
}

BmfFnt_t::BmfFnt_t(const char* pszFile) : m_pImpl(new BmfFntImpl_t) {
  ZT_CHECK_IMPL();
  std::vector<std::uint8_t> Data;
  if (!ReadFile(pszFile, Data)) return;
  m_pImpl->Load(std::move(Data));
}

BmfFnt_t::BmfFnt_t(const void* pData, std::size_t nSize) : m_pImpl(new BmfFntImpl_t) {
  ZT_CHECK_IMPL();
  ZT_CHECK_RET(pData || !nSize);
  const std::uint8_t* pBytes = static_cast<const std::uint8_t*>(pData);
  m_pImpl->Load(std::vector<std::uint8_t>(pBytes, pBytes + nSize));
}

BmfFnt_t::~BmfFnt_t() { delete m_pImpl; }

BmfFnt_t::BmfFnt_t(BmfFnt_t&& Other) noexcept : m_pImpl(Other.m_pImpl) {
  Other.m_pImpl = nullptr;
}

BmfFnt_t& BmfFnt_t::operator=(BmfFnt_t&& Other) noexcept {
  if (this != &Other) {
    delete m_pImpl;
    m_pImpl = Other.m_pImpl;
    Other.m_pImpl = nullptr;
  }
  return *this;
}

bool BmfFnt_t::IsValid() const {
  if (!m_pImpl) return false;  // moved from
  return !m_pImpl->m_Data.empty();
}

void BmfFnt_t::DrawTxt(int x, int y, const char* pszText, std::uint32_t* pDst, int nDstW,
                       int nDstH, int nClipX0, int nClipY0, int nClipX1, int nClipY1) const {
  ZT_CHECK_IMPL_RET();
  ZT_CHECK_RET(pszText && pDst);
  m_pImpl->Draw(x, y, pszText, pDst, nDstW, nDstH, nClipX0, nClipY0, nClipX1, nClipY1);
}

void BmfFnt_t::DrawPx(int x, int y, const char* pszText, PxFmt8888_t* pDst, int nDstW,
                      int nDstH, int nClipX0, int nClipY0, int nClipX1, int nClipY1) const {
  ZT_CHECK_IMPL_RET();
  ZT_CHECK_RET(pszText && pDst);
  m_pImpl->Draw(x, y, pszText, pDst, nDstW, nDstH, nClipX0, nClipY0, nClipX1, nClipY1);
}

}  // namespace zt::ras
