// SPDX-License-Identifier: Zlib
// Bit-block transfer: copies a rectangle of a source pixel array into a destination pixel array,
// cut to a clip rectangle in destination coordinates.
//
// Arrays are row-major, top row first, pitch = width in pixels. Pixels are copied whole (3-byte
// PxFmt888_t here; any trivially copyable pixel type works). The clip rectangle is half-open,
// [nClipX0, nClipX1) x [nClipY0, nClipY1); -1 as nClipX1 / nClipY1 stands for nDstW / nDstH, and
// (0, 0, -1, -1) selects the whole destination. The region is cut right, bottom, left, top, in
// that order, from the position passed in. The clip rectangle is cut to the destination, so no
// pixel outside it is ever written, whatever the arguments (positions and sizes anywhere in the
// int range included). The source region is not cut against the source (nSrcH is not
// consulted): the caller keeps the part that gets copied inside the source array.
//
//   PxFmt888_t aSrc[3 * 3], aDst[3 * 3] = {};
//   zt::ras::BitBlt(aSrc, 3, 3, 0, 0, 3, 3, aDst, 3, 3, -1, -1, 0, 0, -1, -1);
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "ras/detail/ztclip.h"
#include "ras/detail/ztcpu.h"
#include "sys/ztassert.h"

// Rows of 32 to 4096 bytes have 32-byte paths for processors with AVX2, chosen at run time; the
// baseline (SSE2 on both Windows builds) stays the default.
#if defined(ZT_DETAIL_CPU_X86)
#define ZT_DETAIL_BITBLT_AVX2 1
#endif

namespace zt::ras {

// A 3-byte pixel: three 8-bit channels, copied as they are.
struct PxFmt888_t {
  std::uint8_t m_R;  // first byte (red, by convention)
  std::uint8_t m_G;  // second byte
  std::uint8_t m_B;  // third byte
};
static_assert(sizeof(PxFmt888_t) == 3, "a 3-byte pixel has no padding");

namespace detail {

// Copies n bytes of long rows through the library. memmove rather than memcpy: once the clipping
// bounds the length (by a destination width the compiler sees), GCC expands a memcpy inline as
// a string instruction that is several times slower than the library's copy at these lengths;
// it leaves memmove a call, to what is the same routine in the C libraries we build with.
inline void CopyLong(void* pD, const void* pS, std::size_t n) { std::memmove(pD, pS, n); }

// Copies 1 to 31 bytes with two overlapping moves of the widest size that fits. For bytes within
// one 32-byte block of the destination, no store then straddles a cache line.
inline void CopyPiece(unsigned char* pD, const unsigned char* pS, std::size_t n) {
  if (n >= 16) {
    std::memcpy(pD, pS, 16);
    std::memcpy(pD + n - 16, pS + n - 16, 16);
  } else if (n >= 8) {
    std::memcpy(pD, pS, 8);
    std::memcpy(pD + n - 8, pS + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(pD, pS, 4);
    std::memcpy(pD + n - 4, pS + n - 4, 4);
  } else if (n >= 2) {
    std::memcpy(pD, pS, 2);
    std::memcpy(pD + n - 2, pS + n - 2, 2);
  } else {
    *pD = *pS;
  }
}

// Copies n bytes between arrays that do not overlap, 1 <= n < 32 or n > 256 (the row copies
// below take the rest). Short rows (the common case for sprites and small regions) are copied
// inline instead of a library call.
inline void CopyBytes(unsigned char* pD, const unsigned char* pS, std::size_t n) {
  if (n > 256)
    CopyLong(pD, pS, n);
  else
    CopyPiece(pD, pS, n);
}

// The row copies are built from small templates that each entry point flattens into one
// function, so that the block moves take the entry point's instruction set.
#if defined(__GNUC__)
#define ZT_DETAIL_BITBLT_FLATTEN __attribute__((flatten))
#else
#define ZT_DETAIL_BITBLT_FLATTEN
#endif

// A 32-byte block move of the baseline: two 16-byte moves with SSE2.
struct Move32_t {
  static void Do(unsigned char* pD, const unsigned char* pS) { std::memcpy(pD, pS, 32); }
};

// How the rows of one copy are cut into 32-byte blocks. A 32-byte store that straddles two cache
// lines costs about twice one that does not, and at 3 bytes a pixel most rows start and end off
// a 32-byte boundary. When every row starts at the same offset within a 32-byte block (the
// destination pitch a multiple of 32), the middle blocks of each row go on the destination's
// 32-byte boundaries, from nA on; otherwise they follow the first block (nA = 32). When the rows
// also share their offset within a cache line (pitch a multiple of 64), a first or last block
// that would straddle a line is replaced by a piece of the bytes up to, or from, the nearest
// 32-byte boundary (CopyPiece).
struct RowCut_t {
  std::size_t nA;     // where the middle blocks start
  std::size_t nMid;   // how many there are; they end at n - nTail when bSmallTail, else within
                      // the last block
  std::size_t nTail;  // bytes after the last 32-byte boundary
  bool bSmallHead, bSmallTail;
};

// For rows of n >= 32 bytes starting at pD, nDP bytes apart.
inline RowCut_t CutRows(const unsigned char* pD, std::size_t n, std::size_t nDP) {
  const auto o = static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(pD) & 63);
  const std::size_t oe = (o + n) & 63;
  RowCut_t C{32, 0, 0, false, false};
  if (nDP % 32 == 0) C.nA = 32 - (o & 31);
  if (nDP % 64 == 0) {
    C.bSmallHead = o > 32;
    C.bSmallTail = oe != 0 && oe < 32;
    C.nTail = oe;
  }
  // The middle blocks reach the last block and stay inside the row: nA + 32 * nMid lies in
  // [n - 32, n], and is the last 32-byte boundary (n - nTail) when they are aligned.
  C.nMid = n > C.nA + 32 ? (n - C.nA - 1) / 32 : 0;
  return C;
}

// One row of n bytes, 32 <= n <= 256, as 32-byte block moves: the first block (or the piece up to
// the first 32-byte boundary), then sizeof...(kI) blocks from offset nA on, then the last block
// flush with the row's end (or the piece after the last boundary). Straight-line code: a loop
// over the few blocks of a short row costs more in branches than the moves do.
template <typename Move_T, bool kSmallHead, bool kSmallTail, std::size_t... kI>
void CopyRowOf32s(unsigned char* pD, const unsigned char* pS, std::size_t n, std::size_t nA,
                  std::size_t nTail, std::index_sequence<kI...>) {
  if constexpr (kSmallHead)
    CopyPiece(pD, pS, nA);
  else
    Move_T::Do(pD, pS);
  (Move_T::Do(pD + nA + 32 * kI, pS + nA + 32 * kI), ...);
  if constexpr (kSmallTail)
    CopyPiece(pD + n - nTail, pS + n - nTail, nTail);
  else
    Move_T::Do(pD + n - 32, pS + n - 32);
}

// The cut comes by value: read through a reference, it would be read again after every store.
template <typename Move_T, bool kSmallHead, bool kSmallTail, std::size_t kMid>
void CopyRowsOf32s(unsigned char* pD, const unsigned char* pS, std::size_t n, int nRows,
                   std::size_t nDP, std::size_t nSP, RowCut_t C) {
  for (int y = 0; y < nRows; ++y, pD += nDP, pS += nSP)
    CopyRowOf32s<Move_T, kSmallHead, kSmallTail>(pD, pS, n, C.nA, C.nTail,
                                                  std::make_index_sequence<kMid>());
}

template <typename Move_T, bool kSmallHead, bool kSmallTail>
void CopyRows32Cut(unsigned char* pD, const unsigned char* pS, std::size_t n, int nRows,
                   std::size_t nDP, std::size_t nSP, RowCut_t C) {
  switch (C.nMid) {  // at most 7 for 256 bytes
    case 0: return CopyRowsOf32s<Move_T, kSmallHead, kSmallTail, 0>(pD, pS, n, nRows, nDP, nSP, C);
    case 1: return CopyRowsOf32s<Move_T, kSmallHead, kSmallTail, 1>(pD, pS, n, nRows, nDP, nSP, C);
    case 2: return CopyRowsOf32s<Move_T, kSmallHead, kSmallTail, 2>(pD, pS, n, nRows, nDP, nSP, C);
    case 3: return CopyRowsOf32s<Move_T, kSmallHead, kSmallTail, 3>(pD, pS, n, nRows, nDP, nSP, C);
    case 4: return CopyRowsOf32s<Move_T, kSmallHead, kSmallTail, 4>(pD, pS, n, nRows, nDP, nSP, C);
    case 5: return CopyRowsOf32s<Move_T, kSmallHead, kSmallTail, 5>(pD, pS, n, nRows, nDP, nSP, C);
    case 6: return CopyRowsOf32s<Move_T, kSmallHead, kSmallTail, 6>(pD, pS, n, nRows, nDP, nSP, C);
    default: return CopyRowsOf32s<Move_T, kSmallHead, kSmallTail, 7>(pD, pS, n, nRows, nDP, nSP, C);
  }
}

// nRows rows of n bytes, 32 <= n <= 256, at pitches nDP and nSP.
template <typename Move_T>
void CopyRows32Of(unsigned char* pD, const unsigned char* pS, std::size_t n, int nRows,
                  std::size_t nDP, std::size_t nSP) {
  const RowCut_t C = CutRows(pD, n, nDP);
  if (C.bSmallHead)
    return C.bSmallTail ? CopyRows32Cut<Move_T, true, true>(pD, pS, n, nRows, nDP, nSP, C)
                        : CopyRows32Cut<Move_T, true, false>(pD, pS, n, nRows, nDP, nSP, C);
  return C.bSmallTail ? CopyRows32Cut<Move_T, false, true>(pD, pS, n, nRows, nDP, nSP, C)
                      : CopyRows32Cut<Move_T, false, false>(pD, pS, n, nRows, nDP, nSP, C);
}

// nRows rows of n bytes, 32 <= n <= 256 (the baseline).
ZT_DETAIL_BITBLT_FLATTEN inline void CopyRows32(unsigned char* pD, const unsigned char* pS,
                                                std::size_t n, int nRows, std::size_t nDP,
                                                std::size_t nSP) {
  CopyRows32Of<Move32_t>(pD, pS, n, nRows, nDP, nSP);
}

#if defined(ZT_DETAIL_BITBLT_AVX2)
// One 32-byte register move per block (the compiler's own copy splits unaligned ones in two).
struct Move32Avx2_t {
  __attribute__((target("avx2"))) static void Do(unsigned char* pD, const unsigned char* pS) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(pD),
                        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pS)));
  }
};

__attribute__((target("avx2"))) ZT_DETAIL_BITBLT_FLATTEN inline void CopyRows32Avx2(
    unsigned char* pD, const unsigned char* pS, std::size_t n, int nRows, std::size_t nDP,
    std::size_t nSP) {
  CopyRows32Of<Move32Avx2_t>(pD, pS, n, nRows, nDP, nSP);
}

// The blocks [pDE - 32 * nBlocks, pDE) of a row, ascending, for 1 <= nBlocks <= kStraightMax:
// the switch enters a run of straight-line moves at the row's count, so a row costs one
// indirect jump (to the same place each row) and no loop. Measured on a processor with a 1 MiB
// second-level cache, on 256 and 400 rows of 512 to 1056 bytes a loop over the blocks, 4 to 12 a
// step, took 1.1 to 1.6 times as long as these moves; on longer rows, and on copies of more than
// kStraightBytesMax (source and destination no longer both in that cache), the loop was as fast
// or up to 20 % faster, so they keep it. (The short rows' form, a row loop instantiated per count
// of blocks, would take 32 copies of the row loop here; the switch shares one run of moves.)
constexpr std::size_t kStraightMax = 32;
constexpr std::size_t kStraightBytesMax = 512 * 1024;
#define ZT_DETAIL_BITBLT_MOVE1(k)            \
  case k:                                    \
    M::Do(pDE - 32 * (k), pSE - 32 * (k));   \
    [[fallthrough]];
#define ZT_DETAIL_BITBLT_MOVE8(k)                                                            \
  ZT_DETAIL_BITBLT_MOVE1(k + 7) ZT_DETAIL_BITBLT_MOVE1(k + 6) ZT_DETAIL_BITBLT_MOVE1(k + 5) \
  ZT_DETAIL_BITBLT_MOVE1(k + 4) ZT_DETAIL_BITBLT_MOVE1(k + 3) ZT_DETAIL_BITBLT_MOVE1(k + 2) \
  ZT_DETAIL_BITBLT_MOVE1(k + 1) ZT_DETAIL_BITBLT_MOVE1(k)
template <typename M>
__attribute__((always_inline)) inline void MoveBlocksBefore(unsigned char* pDE,
                                                            const unsigned char* pSE,
                                                            std::size_t nBlocks) {
  static_assert(kStraightMax == 32, "one case per count");
  switch (nBlocks) {
    ZT_DETAIL_BITBLT_MOVE8(25)
    ZT_DETAIL_BITBLT_MOVE8(17)
    ZT_DETAIL_BITBLT_MOVE8(9)
    ZT_DETAIL_BITBLT_MOVE8(1)
    default:
      break;
  }
}
#undef ZT_DETAIL_BITBLT_MOVE8
#undef ZT_DETAIL_BITBLT_MOVE1

// Rows longer than CopyRows32Avx2 takes, up to kLongRowMax bytes, at pitches nDP and nSP, cut as
// CopyRows32Of cuts them: the first block or piece, the middle blocks (MoveBlocksBefore when
// bStraight allows it and there are few enough, else 128 bytes a step, the last step flush with
// their end), then the last block or piece. At these lengths it is as fast as the library's copy
// per row or faster (that one pays its set-up each row and lets stores straddle lines); longer
// rows, not measured, go to the library.
constexpr std::size_t kLongRowMax = 4096;
__attribute__((target("avx2"))) ZT_DETAIL_BITBLT_FLATTEN inline void CopyLongRowsAvx2Of(
    bool bStraight, unsigned char* pD, const unsigned char* pS, std::size_t n, int nRows,
    std::size_t nDP, std::size_t nSP) {
  using M = Move32Avx2_t;
  const RowCut_t C = CutRows(pD, n, nDP);
  const std::size_t nBlocks = (n - C.nA) / 32;  // the middle blocks, 7 or more here
  const std::size_t nB = C.nA + 32 * nBlocks;   // where they end
  bStraight = bStraight && nBlocks <= kStraightMax;
  for (int y = 0; y < nRows; ++y, pD += nDP, pS += nSP) {
    if (C.bSmallHead)
      CopyPiece(pD, pS, C.nA);
    else
      M::Do(pD, pS);
    if (bStraight) {
      MoveBlocksBefore<M>(pD + nB, pS + nB, nBlocks);
    } else {
      for (std::size_t i = C.nA; i + 128 < nB; i += 128) {
        M::Do(pD + i, pS + i);
        M::Do(pD + i + 32, pS + i + 32);
        M::Do(pD + i + 64, pS + i + 64);
        M::Do(pD + i + 96, pS + i + 96);
      }
      M::Do(pD + nB - 128, pS + nB - 128);
      M::Do(pD + nB - 96, pS + nB - 96);
      M::Do(pD + nB - 64, pS + nB - 64);
      M::Do(pD + nB - 32, pS + nB - 32);
    }
    if (C.bSmallTail)
      CopyPiece(pD + nB, pS + nB, C.nTail);
    else if (nB < n)
      M::Do(pD + n - 32, pS + n - 32);
  }
}

// The rows in straight-line code while the copy stays within kStraightBytesMax (n >= 257 here,
// so the bound needs no product that could wrap).
__attribute__((target("avx2"))) ZT_DETAIL_BITBLT_FLATTEN inline void CopyLongRowsAvx2(
    unsigned char* pD, const unsigned char* pS, std::size_t n, int nRows, std::size_t nDP,
    std::size_t nSP) {
  const bool bFits = static_cast<std::size_t>(nRows) <= kStraightBytesMax / n;
  CopyLongRowsAvx2Of(bFits, pD, pS, n, nRows, nDP, nSP);
}
#endif

// True when the byte ranges [pA, pA + nA) and [pB, pB + nB) share a byte.
inline bool Overlap(const void* pA, std::size_t nA, const void* pB, std::size_t nB) {
  const auto a = reinterpret_cast<std::uintptr_t>(pA);
  const auto b = reinterpret_cast<std::uintptr_t>(pB);
  return a < b + nB && b < a + nA;
}

}  // namespace detail

// Copies the nW x nH region at (nSrcX, nSrcY) of pSrc (pitch nSrcW) to (nDstX, nDstY) of pDst
// (nDstW x nDstH), cut to the clip rectangle. Rows are copied left to right, top to bottom, also
// when source and destination share memory. Null arrays are reported and nothing is copied.
template <typename Px_T>
void BitBlt(const Px_T* pSrc, int nSrcW, int nSrcH, int nSrcX, int nSrcY, int nW, int nH,
            Px_T* pDst, int nDstW, int nDstH, int nDstX, int nDstY, int nClipX0, int nClipY0,
            int nClipX1, int nClipY1) {
  ZT_CHECK(pSrc && pDst);
  if (!pSrc || !pDst) return;
  (void)nSrcH;
  const detail::Cut_t C = detail::CutRegion(nW, nH, nDstW, nDstH, nDstX, nDstY, nClipX0, nClipY0,
                                            nClipX1, nClipY1);
  if (C.nW <= 0 || C.nH <= 0) return;
  nW = C.nW;
  nH = C.nH;
  // Pointers only once clipped. The cut part lies inside the destination; the source offset is
  // summed in 64 bits like the cut, since the source position may be as far out as the
  // destination position was.
  const std::int64_t nSrcOff = (std::int64_t{nSrcY} + C.nTop) * nSrcW + nSrcX + C.nLeft;
  const Px_T* pS = pSrc + static_cast<std::ptrdiff_t>(nSrcOff);
  Px_T* pD = pDst + static_cast<std::size_t>(C.nY) * static_cast<std::size_t>(nDstW) + C.nX;
  const std::size_t nRowBytes = static_cast<std::size_t>(nW) * sizeof(Px_T);
  const std::size_t nSrcSpan = (static_cast<std::size_t>(nH) - 1) * nSrcW * sizeof(Px_T) + nRowBytes;
  const std::size_t nDstSpan = (static_cast<std::size_t>(nH) - 1) * nDstW * sizeof(Px_T) + nRowBytes;
  if (detail::Overlap(pS, nSrcSpan, pD, nDstSpan)) {
    // Shared memory: pixel by pixel in the documented order, so the result stays defined.
    for (int y = 0; y < nH; ++y) {
      const Px_T* pSRow = pS + static_cast<std::ptrdiff_t>(y) * nSrcW;
      Px_T* pDRow = pD + static_cast<std::ptrdiff_t>(y) * nDstW;
      for (int x = 0; x < nW; ++x) pDRow[x] = pSRow[x];
    }
    return;
  }
  if (nW == nSrcW && nW == nDstW) {
    detail::CopyLong(pD, pS, nRowBytes * static_cast<std::size_t>(nH));
    return;
  }
  auto* pDB = reinterpret_cast<unsigned char*>(pD);
  auto* pSB = reinterpret_cast<const unsigned char*>(pS);
  const std::size_t nSrcPitch = static_cast<std::size_t>(nSrcW) * sizeof(Px_T);
  const std::size_t nDstPitch = static_cast<std::size_t>(nDstW) * sizeof(Px_T);
#if defined(ZT_DETAIL_BITBLT_AVX2)
  if (nRowBytes > 256 && nRowBytes <= detail::kLongRowMax && detail::HasAvx2())
    return detail::CopyLongRowsAvx2(pDB, pSB, nRowBytes, nH, nDstPitch, nSrcPitch);
#endif
  if (nRowBytes >= 32 && nRowBytes <= 256) {
#if defined(ZT_DETAIL_BITBLT_AVX2)
    if (detail::HasAvx2())
      return detail::CopyRows32Avx2(pDB, pSB, nRowBytes, nH, nDstPitch, nSrcPitch);
#endif
    return detail::CopyRows32(pDB, pSB, nRowBytes, nH, nDstPitch, nSrcPitch);
  }
  for (int y = 0; y < nH; ++y)
    detail::CopyBytes(pDB + y * nDstPitch, pSB + y * nSrcPitch, nRowBytes);
}

}  // namespace zt::ras
