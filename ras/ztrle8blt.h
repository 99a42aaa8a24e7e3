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
  // Only the check reads it: with NDEBUG a program's -Werror must not stop at this header.
  [[maybe_unused]] const void* pPal = nullptr;
  ZT_CHECK(pPal);
}

// The walk left of the clip edge. Its state is the control byte p of the next run and uR2,
// twice the number of pixels between that run's start and the edge: a control byte c then
// fits left of the edge when its count, c >> 1, is at most uR2 / 2. The walk stops at the run
// that reaches past the edge. No run's position is known before the control byte of the
// opaque run ahead of it has been read, so one row is a chain of dependent loads; rows are
// walked several at a time, so that their chains overlap.
struct CutAt_t {
  const std::uint8_t* p;
  unsigned uR2;
};

// Twice the count of a run for a pair step, by control byte: a[c] for the transparent run, b[c]
// for the opaque one after it; a run of the other kind gets kNoPair, which no uR2 reaches (the
// pair walk takes uR2 below kNoPair only). One compare then tests both kinds and the fit.
constexpr unsigned kNoPair = 1u << 30;
struct PairCounts_t {
  unsigned a[256], b[256];
};
constexpr PairCounts_t MakePairCounts() {
  PairCounts_t T{};
  for (unsigned c = 0; c < 256; ++c) {
    T.a[c] = c & 1 ? kNoPair : c;
    T.b[c] = c & 1 ? c - 1 : kNoPair;
  }
  return T;
}
inline constexpr PairCounts_t kPairCounts = MakePairCounts();

// A transparent run and the opaque run after it, if both end at or before the edge (the kinds
// alternate except after a 127-pixel run). The first run is known to fit before the byte after
// it is read: so it is not the last of its row, and that byte belongs to the stream.
inline bool CutPair(const std::uint8_t*& p, unsigned& uR2) {
  const unsigned a = kPairCounts.a[p[0]];
  if (a > uR2) return false;
  const unsigned c1 = p[1];
  const unsigned d = a + kPairCounts.b[c1];  // twice both counts
  if (d > uR2) return false;
  uR2 -= d;
  p += 2 + (c1 >> 1);
  return true;
}

// A single run of either kind, if it ends at or before the edge.
inline bool CutRun(const std::uint8_t*& p, unsigned& uR2) {
  const unsigned c = *p, n = c >> 1;
  if (2 * n > uR2) return false;
  uR2 -= 2 * n;
  p += c & 1 ? 1 + n : 1;
  return true;
}

// Walks one row to the run that reaches past the edge; returns the number of steps. Needs uR2
// below kNoPair.
inline unsigned WalkCut(CutAt_t& S) {
  unsigned uSteps = 0;
  while (CutPair(S.p, S.uR2) || CutRun(S.p, S.uR2)) ++uSteps;
  return uSteps;
}

// Walks one row as it is drawn: from the first run (n pixels, bOpaque) at p to the run that
// reaches past the edge, with p, n and bOpaque set as for the part of that run right of the edge
// (p before the first index drawn, less one); returns the number of opaque runs passed (a
// count kept in a register: the caller's count, once its address is taken, would put a store
// and a load into every opaque step). Each kind has a
// loop of its own, so that the position of the run after a transparent one does not wait for
// the load of the transparent control byte. The pixels left of the edge are counted down, so a
// step tests the count alone, with no sum to form, and the control byte is read once into a
// 32-bit value (read twice, the count came from a shift of a byte register and a zero extension,
// two steps more on the chain of loads).
inline unsigned WalkCutInline(const std::uint8_t*& p, unsigned& n, bool& bOpaque, unsigned uCut) {
  unsigned uR = uCut, uSteps = 0;  // uR: the pixels left of the edge from the run at p
  for (;;) {
    while (!bOpaque) {
      if (n > uR) goto Cut;
      uR -= n;
      ++p;
      const unsigned c = *p;
      n = c >> 1;
      bOpaque = (c & 1) != 0;
    }
    if (n > uR) {
      p += uR;  // pass over the indices of the cut-off pixels
      break;
    }
    uR -= n;
    p += 1 + n;
    const unsigned c = *p;
    n = c >> 1;
    bOpaque = (c & 1) != 0;
    ++uSteps;
  }
Cut:
  n -= uR;
  return uSteps;
}

// Where the walk stops in nRows rows whose offsets start at pRow, into pOut[0 .. nRows); returns
// the number of steps. K rows are walked at once, each slot in registers of its own (the arrays
// are indexed by constants only), so that the K chains overlap; the rare cases (a single run, a
// row's end) leave the common loop. A slot whose row ends takes the next row that is left. Needs
// 2 * uCut below kNoPair.
template <int K>
inline unsigned WalkCutsOf(const std::uint8_t* pRle, const std::uint32_t* pRow, int nRows,
                           unsigned uCut, CutAt_t* pOut) {
  unsigned uSteps = 0;
  // The slots hold the registers, so what a slot's refill reads is kept in memory and kept few:
  // the next row's offset and its place in pOut, each as a pointer stepped along, and where the
  // rows end (a row index took a count, a sign extension and a scaled sum per refill).
  const std::uint32_t* pNext = pRow;
  const std::uint32_t* const pEnd = pRow + nRows;
  CutAt_t* pOutNext = pOut;  // the place of the row at pNext
  const std::uint8_t* aP[K];
  unsigned aR[K];
  CutAt_t* aOut[K];  // where each slot's row stops
  // Takes the next row into a slot, past an opaque first run that fits (rows start with either
  // kind, the common loop wants a transparent one). False when no row is left. The kind of a
  // row's first run is a coin toss, so the step is masked, not branched on: as a branch it missed
  // about every other row wherever the rows' pattern was not learnt.
  auto TakeRow = [&](const std::uint8_t*& p, unsigned& r, CutAt_t*& pO) {
    pO = pOutNext++;
    p = pRle + *pNext++;
    const unsigned c = *p, b = kPairCounts.b[c];  // twice the count of an opaque run, else kNoPair
    const unsigned m = 0u - static_cast<unsigned>(b <= 2 * uCut);
    p += (1 + (c >> 1)) & m;
    r = 2 * uCut - (b & m);
  };
  auto Take = [&](const std::uint8_t*& p, unsigned& r, CutAt_t*& pO) {
    if (pNext == pEnd) return false;
    TakeRow(p, r, pO);
    return true;
  };
  // A slot the common loop could not step, by the run that did not fit, each way by a branch of
  // its own (so neither tests which it was). Mostly the row ends there: at a transparent run
  // that reaches past the edge (FixA), or at the opaque run after a transparent one that fits
  // (FixD, which takes the transparent one). Only after a 127-pixel run, which a run of its own
  // kind may follow, does the row go on: the slot then takes the one run and goes back to the
  // common loop with its row, rather than walking it here, where the code to walk it cost the
  // common loop registers. (r is even, so c - 1 <= r tests the fit of a control byte c > 0.)
  auto FixA = [&](const std::uint8_t*& p, unsigned& r, CutAt_t*& pO) {
    const unsigned c = *p;
    if (c - 1u <= r) {  // an opaque run that fits, after an opaque 127-pixel one
      p += 1 + (c >> 1);
      r -= c - 1;
      return true;
    }
    *pO = {p, r};
    return Take(p, r, pO);
  };
  auto FixD = [&](const std::uint8_t*& p, unsigned& r, CutAt_t*& pO) {
    ++p;  // r is already past the transparent run
    if ((*p & ~1u) <= r) return true;  // a transparent run that fits, after a 127-pixel one
    *pO = {p, r};
    return Take(p, r, pO);
  };
  if (nRows < K) {
    for (int i = 0; i < nRows; ++i) {
      pOut[i] = {pRle + pRow[i], 2 * uCut};
      uSteps += WalkCut(pOut[i]);
    }
    return uSteps;
  }
#pragma GCC unroll 8
  for (int k = 0; k < K; ++k) TakeRow(aP[k], aR[k], aOut[k]);  // nRows >= K
  unsigned uPairs = 0;
  int nDone;  // the slot whose row ended with no row left to take
  for (;;) {
    int j = 0;
    bool bMore = false;
    for (;;) {
#pragma GCC unroll 8
      for (int k = 0; k < K; ++k) {  // CutPair, with an exit for each run that does not fit
        const std::uint8_t* const p = aP[k];
        const unsigned a = kPairCounts.a[p[0]];
        if (a > aR[k]) {
          j = k;
          goto StuckA;
        }
        aR[k] -= a;  // what FixD stores, should the opaque run not fit
        const std::size_t c1 = p[1];
        const unsigned b = kPairCounts.b[c1];
        if (b > aR[k]) {
          j = k;
          goto StuckD;
        }
        aR[k] -= b;
        aP[k] = p + 2 + (c1 >> 1);
      }
      uPairs += K;
    }
  StuckA:
#pragma GCC unroll 8
    for (int k = 0; k < K; ++k)
      if (k == j) {
        uPairs += k + 1;
        bMore = FixA(aP[k], aR[k], aOut[k]);
      }
    if (bMore) continue;
    nDone = j;
    break;
  StuckD:
#pragma GCC unroll 8
    for (int k = 0; k < K; ++k)
      if (k == j) {
        uPairs += k + 1;
        bMore = FixD(aP[k], aR[k], aOut[k]);
      }
    if (!bMore) {
      nDone = j;
      break;
    }
  }
  uSteps += uPairs;
  // The rows still walked, one after another.
#pragma GCC unroll 8
  for (int k = 0; k < K; ++k)
    if (k != nDone) {
      CutAt_t S{aP[k], aR[k]};
      uSteps += WalkCut(S);
      *aOut[k] = S;
    }
  return uSteps;
}

// Five slots where the registers hold them (x86-64), four elsewhere.
constexpr int kCutSlots = sizeof(void*) >= 8 ? 5 : 4;

inline unsigned WalkCuts(const std::uint8_t* pRle, const std::uint32_t* pRow, int nRows,
                         unsigned uCut, CutAt_t* pOut) {
  if (2 * std::uint64_t{uCut} >= kNoPair) {  // beyond the pair counts: run by run
    unsigned uSteps = 0;
    for (int i = 0; i < nRows; ++i) {
      pOut[i] = {pRle + pRow[i], 2 * uCut};
      while (CutRun(pOut[i].p, pOut[i].uR2)) ++uSteps;
    }
    return uSteps;
  }
  return WalkCutsOf<kCutSlots>(pRle, pRow, nRows, uCut, pOut);
}

// Draws one row from the run at p, n pixels of it left to draw, from column x up to uEnd.
// False when an opaque run needs the palette and there is none. Inlined into the loop of the
// uncut rows: a call per row costs as much as a short row. (DrawRowCut below would do for these
// rows too, with uWidth = uEnd; the 32-bit build then drew sprites of short runs 4 % slower.)
template <typename Px_T>
__attribute__((always_inline)) inline bool DrawRow(const std::uint8_t* p, unsigned n, bool bOpaque,
                                                   unsigned x, unsigned uEnd, Px_T* q,
                                                   const Px_T* pPal) {
  // Whole runs, as long as they end strictly before uEnd: the run that reaches it is the last.
  while (x + n < uEnd) {
    ++p;
    if (bOpaque) {
      if (!pPal) return false;
      CopyIdx(q, p, pPal, static_cast<int>(n));
      p += n;
    }
    q += n;
    x += n;
    const unsigned c = *p;
    n = c >> 1;
    bOpaque = (c & 1) != 0;
  }
  if (x < uEnd && bOpaque) {
    if (!pPal) return false;
    CopyIdx(q, p + 1, pPal, static_cast<int>(uEnd - x));
  }
  return true;
}

// DrawRow for a row cut on the left, from the run at p (n pixels of it left to draw) with
// uWidth > 0 columns to draw. The columns left are counted down, so a run's test needs no sum,
// and the last run needs no test of the column: some are always left. Each control byte is read
// once into a 32-bit value, as in DrawRow: read twice, its count came from a shift of a byte
// register and a zero extension, two steps more on the chain from one run to the next.
template <typename Px_T>
__attribute__((always_inline)) inline bool DrawRowCut(const std::uint8_t* p, unsigned n,
                                                      bool bOpaque, unsigned uWidth, Px_T* q,
                                                      const Px_T* pPal) {
  while (n < uWidth) {
    ++p;
    if (bOpaque) {
      if (!pPal) return false;
      CopyIdx(q, p, pPal, static_cast<int>(n));
      p += n;
    }
    q += n;
    uWidth -= n;
    const unsigned c = *p;
    n = c >> 1;
    bOpaque = (c & 1) != 0;
  }
  if (bOpaque) {
    if (!pPal) return false;
    CopyIdx(q, p + 1, pPal, static_cast<int>(uWidth));
  }
  return true;
}

// Draws one row from where the walk left of the edge stopped in it, uWidth > 0 columns.
template <typename Px_T>
__attribute__((always_inline)) inline bool DrawRowFromCut(const CutAt_t& Cut, unsigned uWidth,
                                                          Px_T* q, const Px_T* pPal) {
  const std::uint8_t* p = Cut.p;
  const unsigned uLeft = Cut.uR2 >> 1;  // pixels of the run left of the edge
  const unsigned c = *p;
  const bool bOpaque = (c & 1) != 0;
  return DrawRowCut(bOpaque ? p + uLeft : p, (c >> 1) - uLeft, bOpaque, uWidth, q, pPal);
}

// How the rows of a sprite cut on the left are walked: chosen from the runs met (kChoose), or
// (for tests of each way) always as they are drawn or always in blocks.
enum class CutWalk_e { kChoose, kAsDrawn, kBlocks };

template <typename Px_T>
void Rle8BltWalk(CutWalk_e eWalk, const std::uint8_t* pRle, const Px_T* pPal,
                 const std::uint32_t* pOff, int nSrcW, int nSrcH, int nW, int nH, Px_T* pDst,
                 int nDstW, int nDstH, int nDstX, int nDstY, int nClipX0, int nClipY0, int nClipX1,
                 int nClipY1) {
  ZT_CHECK(pRle);
  ZT_CHECK(pOff);
  ZT_CHECK(pDst);
  if (!pRle || !pOff || !pDst) return;
  (void)nSrcH;
  const Cut_t C = CutRegion(nW, nH, nDstW, nDstH, nDstX, nDstY, nClipX0, nClipY0, nClipX1, nClipY1);
  if (C.nW <= 0 || C.nH <= 0) return;
  nH = C.nH;
  // With a wider nW the sprite may end left of the clip.
  if (nSrcW <= C.nLeft) return;
  // The walk counts columns from the sprite's left edge, so nothing it adds can wrap: the
  // columns [uCut, uEnd) of each sprite row are drawn, the end bounded by nSrcW and the clip
  // (whose distance from the sprite's left edge lies in 1 .. 2^32 - 1). Twice uCut (below
  // nSrcW) fits as well.
  const std::int64_t nClipEnd = std::int64_t{C.nClipX1} - nDstX;
  const unsigned uEnd = static_cast<unsigned>(nSrcW < nClipEnd ? nSrcW : nClipEnd);
  const unsigned uCut = static_cast<unsigned>(C.nLeft);
  const unsigned uWidth = uEnd - uCut;  // columns drawn per row (the clip is not empty: above 0)

  const std::uint32_t* pRow = pOff + C.nTop;  // the sprite rows above the clip are skipped
  Px_T* pQRow = pDst + static_cast<std::size_t>(C.nY) * static_cast<std::size_t>(nDstW) + C.nX;
  if (uCut == 0) {
    for (int nRow = 0; nRow < nH; ++nRow, ++pRow) {
      const std::uint8_t* p = pRle + *pRow;
      const unsigned uN = *p >> 1;
      ZT_CHECK(uN > 0);
      if (!DrawRow(p, uN, (*p & 1) != 0, 0, uEnd, pQRow, pPal)) return NullPalette();
      if (nRow + 1 < nH) pQRow += nDstW;
    }
    return;
  }
  // Cut on the left. Rows with many runs left of the edge are walked several at a time, in
  // blocks, before they are drawn; rows with few are walked as they are drawn, since there a
  // block's own cost per row would outweigh the overlap. The steps counted in the first kFirst
  // rows walked as drawn choose the way for the first block, and each block's (kBlock rows) for
  // the next. The loops bound their rows by pointers: with a row count, a block count and the
  // height live as well, the loop that walks rows as drawn ran out of registers.
  constexpr unsigned kFirst = 4;
  constexpr unsigned kBlock = 128;
  constexpr unsigned kBlockSteps = 3;  // mean steps per row from which blocks pay
  const std::uint32_t* const pRowEnd = pRow + nH;
  const bool bChoose = eWalk == CutWalk_e::kChoose;
  bool bBlocks = eWalk == CutWalk_e::kBlocks;
  unsigned uRows = kFirst;  // the rows walked before the next choice
  CutAt_t aCut[kBlock];
  for (;;) {
    const std::size_t nLeft = static_cast<std::size_t>(pRowEnd - pRow);
    if (uRows > nLeft) uRows = static_cast<unsigned>(nLeft);
    const std::uint32_t* const pNext = pRow + uRows;  // where the next choice is made
    unsigned uSteps = 0;
    if (bBlocks) {
      uSteps = WalkCuts(pRle, pRow, static_cast<int>(uRows), uCut, aCut);
      for (const CutAt_t* pCut = aCut;; ++pCut) {
        [[maybe_unused]] const unsigned uN = pRle[*pRow] >> 1;  // for the check only
        ZT_CHECK(uN > 0);
        if (!DrawRowFromCut(*pCut, uWidth, pQRow, pPal)) return NullPalette();
        if (++pRow == pNext) break;
        pQRow += nDstW;
      }
    } else {
      for (;;) {
        const std::uint8_t* p = pRle + *pRow;
        unsigned n = *p >> 1;
        [[maybe_unused]] const unsigned uN = n;  // for the check only
        ZT_CHECK(uN > 0);
        bool bOpaque = (*p & 1) != 0;
        uSteps += WalkCutInline(p, n, bOpaque, uCut);
        if (!DrawRowCut(p, n, bOpaque, uWidth, pQRow, pPal)) return NullPalette();
        if (++pRow == pNext) break;
        pQRow += nDstW;
      }
    }
    if (pRow == pRowEnd) return;
    pQRow += nDstW;
    if (bChoose) bBlocks = uSteps >= kBlockSteps * uRows;
    uRows = kBlock;
  }
}

}  // namespace detail

// Draws the sprite cut to the clip rectangle (see the top of this file).
template <typename Px_T>
void Rle8Blt(const std::uint8_t* pRle, const Px_T* pPal, const std::uint32_t* pOff, int nSrcW,
             int nSrcH, int nW, int nH, Px_T* pDst, int nDstW, int nDstH, int nDstX, int nDstY,
             int nClipX0, int nClipY0, int nClipX1, int nClipY1) {
  detail::Rle8BltWalk(detail::CutWalk_e::kChoose, pRle, pPal, pOff, nSrcW, nSrcH, nW, nH, pDst,
                      nDstW, nDstH, nDstX, nDstY, nClipX0, nClipY0, nClipX1, nClipY1);
}

}  // namespace zt::ras
