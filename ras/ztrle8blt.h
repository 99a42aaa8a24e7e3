// SPDX-License-Identifier: Zlib
// Draws an RLE8 sprite (stream, palette and row offsets as made by Rle8Enc_t) into a
// caller-owned buffer of 32-bit pixels, cut to a clip rectangle. Transparent runs leave the
// destination as it is; an opaque pixel gets its palette entry, all four bytes as stored.
//
// Arguments and clipping follow BitBlt (ras/ztbitblt.h): the clip rectangle is half-open in
// destination coordinates, -1 as right or bottom edge stands for nDstW / nDstH, and the region is
// cut right, bottom, left, top from the position passed in. A whole sprite of w x h pixels is
// drawn with nSrcW = nW = w and nSrcH = nH = h; nH sprite rows are drawn; the span drawn in a row
// is bounded by nSrcW and the clip rectangle (nW takes part only in the emptiness test, so
// narrow the drawn part with the clip rectangle). The clip rectangle is cut to the destination,
// so no pixel outside it is ever written, whatever the arguments (positions and sizes anywhere
// in the int range included). Nothing checks nH against the sprite height or the indices
// against the palette: pass nH no larger than the sprite height and streams made by Rle8Enc_t.
// pRle, pOff and pDst must not be null (reported, nothing drawn). pPal may be null for a sprite
// without opaque pixels (the encoder hands out its empty palette as null); a null palette is
// reported when an opaque pixel is about to be drawn, and the call stops there.
//
//   const std::uint8_t* pRle; const Rle8Enc_t::PxFmt8888_t* pPal; const std::uint32_t* pOff;
//   ... Rle.GetRle(pRle, nRleNum); Rle.GetPal(pPal, nPalNum); Rle.GetOff(pOff, nOffNum);
//   zt::ras::Rle8Blt(pRle, pPal, pOff, w, h, w, h, pDst, nDstW, nDstH, x, y, 0, 0, -1, -1);
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "ras/detail/ztclip.h"
#include "sys/ztassert.h"

namespace zt::ras {

namespace detail {

// Copies the palette entries of n indices. Runs are short and their lengths vary, so the copy
// keeps its branches few: one to three pixels take three (overlapping) stores, longer runs
// blocks of four with the last block flush with the run's end.
template <typename Px_T>
inline void Copy4(Px_T* pQ, const std::uint8_t* pIdx, const Px_T* pPal) {
  std::uint8_t a[4];
  std::memcpy(a, pIdx, 4);  // the indices first, so the loads need not wait for the stores
  const Px_T P0 = pPal[a[0]], P1 = pPal[a[1]], P2 = pPal[a[2]], P3 = pPal[a[3]];
  pQ[0] = P0;
  pQ[1] = P1;
  pQ[2] = P2;
  pQ[3] = P3;
}

template <typename Px_T>
inline void CopyIdx(Px_T* pQ, const std::uint8_t* pIdx, const Px_T* pPal, int n) {
  if (n < 4) {
    if (n <= 0) return;  // only a damaged stream has empty runs
    const int h = n >> 1;
    const Px_T P0 = pPal[pIdx[0]], P1 = pPal[pIdx[h]], P2 = pPal[pIdx[n - 1]];
    pQ[0] = P0;
    pQ[h] = P1;
    pQ[n - 1] = P2;
    return;
  }
  for (int i = 0; i + 4 < n; i += 4) Copy4(pQ + i, pIdx + i, pPal);
  Copy4(pQ + n - 4, pIdx + n - 4, pPal);
}

// A sprite without opaque pixels has an empty palette, which the encoder hands out as null; so
// a null palette is reported only once an opaque pixel needs it, and drawing stops there.
inline void NullPalette() {
  const void* pPal = nullptr;
  ZT_CHECK(pPal);
}

}  // namespace detail

template <typename Px_T>
void Rle8Blt(const std::uint8_t* pRle, const Px_T* pPal, const std::uint32_t* pOff, int nSrcW,
             int nSrcH, int nW, int nH, Px_T* pDst, int nDstW, int nDstH, int nDstX, int nDstY,
             int nClipX0, int nClipY0, int nClipX1, int nClipY1) {
  ZT_CHECK(pRle);
  ZT_CHECK(pOff);
  ZT_CHECK(pDst);
  if (!pRle || !pOff || !pDst) return;
  (void)nSrcH;
  const detail::Cut_t C = detail::CutRegion(nW, nH, nDstW, nDstH, nDstX, nDstY, nClipX0, nClipY0,
                                            nClipX1, nClipY1);
  if (C.nW <= 0 || C.nH <= 0) return;
  nH = C.nH;
  // With a wider nW the sprite may end left of the clip.
  if (nSrcW <= C.nLeft) return;
  // The walk counts columns from the sprite's left edge, so nothing it adds can wrap: the
  // columns [uCut, uEnd) of each sprite row are drawn, the end bounded by nSrcW and the clip
  // (whose distance from the sprite's left edge lies in 1 .. 2^32 - 1).
  const std::int64_t nClipEnd = std::int64_t{C.nClipX1} - nDstX;
  const unsigned uEnd = static_cast<unsigned>(nSrcW < nClipEnd ? nSrcW : nClipEnd);
  const unsigned uCut = static_cast<unsigned>(C.nLeft);

  const std::uint32_t* pRow = pOff + C.nTop;  // the sprite rows above the clip are skipped
  Px_T* pQRow = pDst + static_cast<std::size_t>(C.nY) * static_cast<std::size_t>(nDstW) + C.nX;
  for (int nRow = 0; nRow < nH; ++nRow, ++pRow) {
    const std::uint8_t* p = pRle + *pRow;
    Px_T* q = pQRow;  // stands at column uCut
    unsigned x = 0;
    unsigned n = *p >> 1;
    const unsigned uN = n;
    ZT_CHECK(uN > 0);
    bool bOpaque = (*p & 1) != 0;
    if (uCut > 0) {
      // Walk the runs left of the clip edge without touching the destination. Each kind has a
      // loop of its own, so that the position of the run after a transparent one does not wait
      // for the load of the transparent control byte: only opaque runs lengthen the chain of
      // loads the walk depends on.
      for (;;) {
        while (!bOpaque) {
          if (x + n > uCut) goto Cut;
          x += n;
          ++p;
          n = *p >> 1;
          bOpaque = (*p & 1) != 0;
        }
        if (x + n > uCut) {
          p += uCut - x;  // pass over the indices of the cut-off pixels
          break;
        }
        x += n;
        p += 1 + n;
        n = *p >> 1;
        bOpaque = (*p & 1) != 0;
      }
    Cut:
      n = x + n - uCut;
      x = uCut;
    }
    // Whole runs, as long as they end strictly before uEnd: the run that reaches it is the last.
    while (x + n < uEnd) {
      ++p;
      if (bOpaque) {
        if (!pPal) return detail::NullPalette();
        detail::CopyIdx(q, p, pPal, static_cast<int>(n));
        p += n;
      }
      q += n;
      x += n;
      n = *p >> 1;
      bOpaque = (*p & 1) != 0;
    }
    if (x < uEnd && bOpaque) {
      if (!pPal) return detail::NullPalette();
      detail::CopyIdx(q, p + 1, pPal, static_cast<int>(uEnd - x));
    }
    if (nRow + 1 < nH) pQRow += nDstW;
  }
}

}  // namespace zt::ras
