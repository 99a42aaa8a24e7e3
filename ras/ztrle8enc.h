// RLE8 sprite encoder: turns a 32-bit image with an alpha byte into a run stream, a palette of
// up to 256 colours and a table of row offsets. Rle8Blt (ras/ztrle8blt.h) draws the result.
//
// Stream format, row by row (rows have no end marker; row y starts at offset y of the table):
//   control byte c: bit 0 = 1 opaque / 0 transparent, c >> 1 = pixel count n, 1..127;
//   an opaque run is followed by n palette indices (one byte each), a transparent run by nothing.
// Each row covers exactly the image width. Two neighbouring runs of one row are of the same kind
// only when the first holds 127 pixels. Only alpha 0 is transparent; the palette lists every
// distinct opaque four-byte value once, in the order the stream first uses it.
//
// The work is done in the constructor. The object is invalid (IsValid() false, an empty stream,
// and every Get... reports and returns false without touching its outputs) when pSrc is null,
// when nW or nH is below 1, when the image holds more than 256 distinct opaque colours (8-bit
// indices cannot name them all, so no stream is kept rather than one that draws wrong colours),
// and when the stream would be longer than kMaxRle bytes (INT_MAX, the most GetRle can count;
// only a huge image on a 64-bit build, such as tens of thousands of pixels on a side, reaches
// it) or than a smaller limit given to the constructor. Row offsets are then always below 2^31.
//
//   zt::ras::Rle8Enc_t Rle(aIn, 3, 3);
//   const std::uint8_t* pRle = nullptr; int nRleNum = 0;
//   if (Rle.IsValid()) Rle.GetRle(pRle, nRleNum);
#pragma once

#include <climits>
#include <cstdint>

#include "ras/ztpixel.h"

namespace zt::ras {

class Rle8EncImpl_t;

// The RLE8 encoding of one 32-bit image with alpha, made in the constructor.
class Rle8Enc_t {
 public:
  // One source pixel and one palette entry: bytes red, green, blue, alpha (0 = transparent);
  // the same type as SurfCl_t::PxFmt8888_t.
  using PxFmt8888_t = zt::ras::PxFmt8888_t;

  // The longest stream kept, in bytes.
  static constexpr int kMaxRle = INT_MAX;

  // Encodes nW x nH pixels of pSrc (row-major, top row first, no gap between rows).
  Rle8Enc_t(const PxFmt8888_t* pSrc, int nW, int nH);
  // The same with the stream limited to nMaxRle bytes (at most kMaxRle): a longer one leaves the
  // object invalid, as does a limit below 1.
  Rle8Enc_t(const PxFmt8888_t* pSrc, int nW, int nH, int nMaxRle);
  ~Rle8Enc_t();
  Rle8Enc_t(const Rle8Enc_t&) = delete;
  Rle8Enc_t& operator=(const Rle8Enc_t&) = delete;
  // Moving hands the state over; the moved-from object is left without one: IsValid() false,
  // every other operation reports the implementation guard and does nothing. Copies: none.
  Rle8Enc_t(Rle8Enc_t&& Other) noexcept;
  Rle8Enc_t& operator=(Rle8Enc_t&& Other) noexcept;

  // True when the image was encoded (see the top of this file).
  bool IsValid() const;
  // The arrays stay owned by the object and valid while it lives; an empty array gives null.
  bool GetSize(int& nW, int& nH) const;
  bool GetRle(const std::uint8_t*& pRle, int& nNum) const;
  bool GetPal(const PxFmt8888_t*& pPal, int& nNum) const;
  bool GetOff(const std::uint32_t*& pOff, int& nNum) const;  // nNum = image height

 private:
  Rle8EncImpl_t* m_pImpl;
};

}  // namespace zt::ras
