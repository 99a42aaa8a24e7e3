// SPDX-License-Identifier: Zlib
// One-pixel outlines on a caller-owned buffer of 32-bit pixels: straight lines and circles.
//
// The buffer is row-major, top row first, pitch = nDstW pixels; pixel (x, y) is element
// y * nDstW + x. The colour is copied once per call and stored whole in every plotted pixel (no
// blending; the fourth byte is written like the others). Nothing is clipped: a shape that does
// not lie wholly inside the buffer is not drawn at all.
//
//   uint32_t aData[60 * 20] = {};
//   const uint32_t Clr = 0xffffffff;
//   zt::ras::DrawLine(0, 0, 59, 19, Clr, aData, 60, 20);
//   zt::ras::DrawCircle(30, 10, 9, Clr, aData, 60, 20);
#pragma once

#include <cstddef>
#include <cstdint>

#include "ras/detail/ztcpu.h"
#include "sys/ztassert.h"

namespace zt::ras {

// Index of pixel (x, y) in a buffer of m_w x m_h pixels.
struct Off_t {
  // A buffer of nW x nH pixels.
  Off_t(int nW, int nH) : m_w(nW), m_h(nH) {}

  // The index of (x, y); a point outside the buffer is reported. Wide enough for every pixel of
  // a buffer larger than INT_MAX pixels.
  std::ptrdiff_t operator()(int x, int y) const {
    ZT_CHECK(x >= 0 && y >= 0 && x < m_w && y < m_h);
    return x + static_cast<std::ptrdiff_t>(y) * m_w;
  }

  int m_w;  // width in pixels
  int m_h;  // height in pixels
};

namespace detail {

// The store of one line pixel. The check can never fire for a line whose end points passed the
// bounds test of DrawLine; it guards the stepping arithmetic (nDstH is read by the check only).
template <typename Px_T>
inline void PlotPx(Px_T* pDst, int nDstW, [[maybe_unused]] int nDstH, int x, int y,
                   const Px_T& Px) {
  ZT_CHECK(x >= 0 && y >= 0 && x < nDstW && y < nDstH);
  pDst[static_cast<std::ptrdiff_t>(y) * nDstW + x] = Px;
}

// The pixels strictly between the end points of a line, seen from its start: major step k
// (1 <= k < m_nDX) moves m_nMajor and, in all, floor((k * m_nDY + m_nDX / 2) / m_nDX) minor
// steps of m_nMinor (twice the error reaching the major delta steps; a tie steps early).
struct LineWalk_t {
  std::ptrdiff_t m_nMajor;  // pointer step along the major axis
  std::ptrdiff_t m_nMinor;  // pointer step along the minor axis
  int m_nDX;                // major delta, >= 1
  int m_nDY;                // minor delta, 0 .. m_nDX
};

// How the pixels between the end points are found. kAuto takes the fastest the processor has;
// the others are there for tests that compare them.
enum class LinePath_e { kAuto, kScalar, kSse2, kAvx2 };

// One pixel after the other, the error carried from step to step.
template <typename Px_T>
void WalkScalar(Px_T* q, const LineWalk_t& W, const Px_T& Px) {
  // 2 * e >= nDX, tested as e >= ceil(nDX / 2): e stays below nDX / 2 + nDY, which fits an int
  // for every buffer that fits in memory, where twice it need not.
  const int nHalf = W.m_nDX - W.m_nDX / 2;
  int e = 0;
  for (int k = 1; k < W.m_nDX; ++k) {
    q += W.m_nMajor;
    e += W.m_nDY;
    if (e >= nHalf) {
      q += W.m_nMinor;
      e -= W.m_nDX;
    }
    *q = Px;
  }
}

// Long lines take the lanes below, which break the chain of the error term: lane j finds the
// offsets of steps j + 1, j + 1 + n, j + 1 + 2n, ... from the closed form, each lane stepping n
// major steps at a time with the exact remainder, and the pixels are stored straight from the
// register. (Offsets passed through a buffer in memory cost more than the chain: their loads wait
// for the buffer's stores, which queue behind the pixel stores.) Shorter lines keep the scalar
// walk: there the set-up costs more than the chain.
constexpr int kLaneLineMin = 32;  // nDX from which the lanes pay

#if defined(ZT_DETAIL_CPU_X86) && defined(__SSE2__)
#define ZT_DETAIL_DRAW_LANES 1

// The lanes work in 32-bit offsets from the start and remainders below 2 * nDX: usable when
// every pixel of the line's box lies within INT32_MAX elements of the start (always, where
// pointers have 32 bits) and nDX <= 2^30.
inline bool LanesFit(const LineWalk_t& W) {
  const std::int64_t nMajor = W.m_nMajor < 0 ? -std::int64_t{W.m_nMajor} : W.m_nMajor;
  const std::int64_t nMinor = W.m_nMinor < 0 ? -std::int64_t{W.m_nMinor} : W.m_nMinor;
  return W.m_nDX <= (1 << 30) && nMajor * W.m_nDX + nMinor * W.m_nDY <= INT32_MAX;
}

// The state of nLanes lanes (nLanes < nDX) before the first round: lane j at step j + 1, its
// offset and its remainder (k * nDY + nDX / 2) mod nDX; and what one round of nLanes steps adds:
// nStep to the offset (one minor step more on a carry) and nRestStep to the remainder. The walks
// build their vectors lane by lane: one wide load of the arrays, just stored lane by lane, waits
// for those stores to reach the cache.
struct LaneStart_t {
  int aOff[8];
  int aRest[8];
  int nStep;
  int nRestStep;
};

inline LaneStart_t StartLanes(const LineWalk_t& W, int nLanes) {
  LaneStart_t S;
  // The first steps as the scalar walk takes them: no division per lane. Unrolled, so that the
  // lanes' values stay in registers for the walks to build their vectors from.
  std::ptrdiff_t nOff = 0;
  int nRest = W.m_nDX / 2;
#pragma GCC unroll 8
  for (int j = 0; j < nLanes; ++j) {
    nOff += W.m_nMajor;
    nRest += W.m_nDY;
    if (nRest >= W.m_nDX) {
      nRest -= W.m_nDX;
      nOff += W.m_nMinor;
    }
    S.aOff[j] = static_cast<int>(nOff);
    S.aRest[j] = nRest;
  }
  const std::int64_t t = std::int64_t{nLanes} * W.m_nDY;
  S.nStep = static_cast<int>(nLanes * std::int64_t{W.m_nMajor} + t / W.m_nDX * W.m_nMinor);
  S.nRestStep = static_cast<int>(t % W.m_nDX);
  return S;
}

// Stores the pixels at the four offsets of v: two at a time from a 64-bit register where there
// is one.
template <typename Px_T>
inline void StoreLanes4(Px_T* q, __m128i v, const Px_T& Px) {
#if defined(__x86_64__)
  const long long n01 = _mm_cvtsi128_si64(v), n23 = _mm_cvtsi128_si64(_mm_unpackhi_epi64(v, v));
  q[static_cast<int>(n01)] = Px;
  q[static_cast<int>(n01 >> 32)] = Px;
  q[static_cast<int>(n23)] = Px;
  q[static_cast<int>(n23 >> 32)] = Px;
#else
  q[_mm_cvtsi128_si32(v)] = Px;
  q[_mm_cvtsi128_si32(_mm_shuffle_epi32(v, 1))] = Px;
  q[_mm_cvtsi128_si32(_mm_shuffle_epi32(v, 2))] = Px;
  q[_mm_cvtsi128_si32(_mm_shuffle_epi32(v, 3))] = Px;
#endif
}

// The first n (< 8) offsets of aOff.
template <typename Px_T>
inline void StoreTail(Px_T* q, const int* pOff, int n, const Px_T& Px) {
  for (int i = 0; i < n; ++i) q[pOff[i]] = Px;
}

// Four lanes in SSE2, the baseline of both x86 builds.
template <typename Px_T>
void WalkSse2(Px_T* q, const LineWalk_t& W, const Px_T& Clr) {
  const Px_T Px = Clr;  // a copy no pixel store can alias
  const LaneStart_t S = StartLanes(W, 4);
  __m128i vOff = _mm_setr_epi32(S.aOff[0], S.aOff[1], S.aOff[2], S.aOff[3]);
  __m128i vRest = _mm_setr_epi32(S.aRest[0], S.aRest[1], S.aRest[2], S.aRest[3]);
  const __m128i vStep = _mm_set1_epi32(S.nStep), vRestStep = _mm_set1_epi32(S.nRestStep);
  const __m128i vMinor = _mm_set1_epi32(static_cast<int>(W.m_nMinor));
  const __m128i vDX = _mm_set1_epi32(W.m_nDX);
  const int n = W.m_nDX - 1;
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    StoreLanes4(q, vOff, Px);
    vRest = _mm_add_epi32(vRest, vRestStep);
    const __m128i vNoCarry = _mm_cmpgt_epi32(vDX, vRest);
    vOff = _mm_add_epi32(_mm_add_epi32(vOff, vStep), _mm_andnot_si128(vNoCarry, vMinor));
    vRest = _mm_sub_epi32(vRest, _mm_andnot_si128(vNoCarry, vDX));
  }
  int aOff[4];
  _mm_storeu_si128(reinterpret_cast<__m128i*>(aOff), vOff);
  StoreTail(q, aOff, n - i, Px);
}

#if defined(__x86_64__)
// Stores the pixels at the two 64-bit offsets of v.
template <typename Px_T>
__attribute__((target("avx2"))) inline void StoreLanes2x64(Px_T* q, __m128i v, const Px_T& Px) {
  q[_mm_cvtsi128_si64(v)] = Px;
  q[_mm_extract_epi64(v, 1)] = Px;
}
#endif

// Stores the pixels at the eight offsets of v. Where there are 64-bit registers the offsets are
// widened to 64 bits in the vector unit, so each leaves it as an index ready for its store (from
// 32-bit pairs, each took a sign extension or a shift as well).
template <typename Px_T>
__attribute__((target("avx2"))) inline void StoreLanes8(Px_T* q, __m256i v, const Px_T& Px) {
#if defined(__x86_64__)
  const __m256i vLo = _mm256_cvtepi32_epi64(_mm256_castsi256_si128(v));
  const __m256i vHi = _mm256_cvtepi32_epi64(_mm256_extracti128_si256(v, 1));
  StoreLanes2x64(q, _mm256_castsi256_si128(vLo), Px);
  StoreLanes2x64(q, _mm256_extracti128_si256(vLo, 1), Px);
  StoreLanes2x64(q, _mm256_castsi256_si128(vHi), Px);
  StoreLanes2x64(q, _mm256_extracti128_si256(vHi, 1), Px);
#else
  StoreLanes4(q, _mm256_castsi256_si128(v), Px);
  StoreLanes4(q, _mm256_extracti128_si256(v, 1), Px);
#endif
}

// Eight lanes in AVX2, taken when the processor has it.
template <typename Px_T>
__attribute__((target("avx2"))) void WalkAvx2(Px_T* q, const LineWalk_t& W, const Px_T& Clr) {
  const Px_T Px = Clr;  // a copy no pixel store can alias
  const LaneStart_t S = StartLanes(W, 8);
  __m256i vOff = _mm256_setr_epi32(S.aOff[0], S.aOff[1], S.aOff[2], S.aOff[3], S.aOff[4],
                                   S.aOff[5], S.aOff[6], S.aOff[7]);
  __m256i vRest = _mm256_setr_epi32(S.aRest[0], S.aRest[1], S.aRest[2], S.aRest[3], S.aRest[4],
                                    S.aRest[5], S.aRest[6], S.aRest[7]);
  const __m256i vStep = _mm256_set1_epi32(S.nStep), vRestStep = _mm256_set1_epi32(S.nRestStep);
  const __m256i vMinor = _mm256_set1_epi32(static_cast<int>(W.m_nMinor));
  const __m256i vDX = _mm256_set1_epi32(W.m_nDX);
  const int n = W.m_nDX - 1;
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    StoreLanes8(q, vOff, Px);
    vRest = _mm256_add_epi32(vRest, vRestStep);
    const __m256i vNoCarry = _mm256_cmpgt_epi32(vDX, vRest);
    vOff = _mm256_add_epi32(_mm256_add_epi32(vOff, vStep), _mm256_andnot_si256(vNoCarry, vMinor));
    vRest = _mm256_sub_epi32(vRest, _mm256_andnot_si256(vNoCarry, vDX));
  }
  int aOff[8];
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(aOff), vOff);
  StoreTail(q, aOff, n - i, Px);
}

// The walk of a line long enough for the lanes by the lanes of ePath (kAuto: the widest the
// processor has); false, and nothing drawn, when the line does not fit them. Out of line, so that
// short lines do not pay for its set-up.
template <typename Px_T>
__attribute__((noinline)) bool WalkLanes(LinePath_e ePath, Px_T* q, std::ptrdiff_t nMajor,
                                         std::ptrdiff_t nMinor, int nDX, int nDY, Px_T Px) {
  const LineWalk_t W{nMajor, nMinor, nDX, nDY};
  if (!LanesFit(W)) return false;
  if (ePath != LinePath_e::kSse2 && HasAvx2())
    WalkAvx2(q, W, Px);
  else
    WalkSse2(q, W, Px);
  return true;
}
#endif

// DrawLine with the walk chosen by ePath. Lines too short or too large for the lanes, and every
// line where the build has no lanes, take the scalar walk; kAvx2 on a processor without AVX2 takes
// the SSE2 lanes.
template <typename Px_T>
void DrawLineBy(LinePath_e ePath, int x0, int y0, int x1, int y1, const Px_T& Clr, Px_T* pDst,
                int nDstW, int nDstH) {
  ZT_CHECK(pDst);
  ZT_CHECK(nDstW > 0 && nDstH > 0);
  if (!pDst) return;
  if (x0 < 0 || y0 < 0 || x1 < 0 || y1 < 0 || x0 >= nDstW || x1 >= nDstW || y0 >= nDstH ||
      y1 >= nDstH)
    return;
  const Px_T Px = Clr;
  int nDX = x1 > x0 ? x1 - x0 : x0 - x1;
  int nDY = y1 > y0 ? y1 - y0 : y0 - y1;
  const bool bSteep = nDY > nDX;
  if (bSteep) {
    int t = nDX; nDX = nDY; nDY = t;
    t = x0; x0 = y0; y0 = t;
    t = x1; x1 = y1; y1 = t;
  }
  // One pixel along the major axis per step, one row or column more when twice the error reaches
  // the major delta.
  const std::ptrdiff_t nRow = nDstW;
  const std::ptrdiff_t nMajorStep = bSteep ? (x0 < x1 ? nRow : -nRow) : (x0 < x1 ? 1 : -1);
  const std::ptrdiff_t nMinorStep = bSteep ? (y0 < y1 ? 1 : -1) : (y0 < y1 ? nRow : -nRow);
  const int xs = bSteep ? y0 : x0, ys = bSteep ? x0 : y0;  // start and end in (x, y)
  const int xe = bSteep ? y1 : x1, ye = bSteep ? x1 : y1;
  PlotPx(pDst, nDstW, nDstH, xs, ys, Px);
  if (nDX == 0) return;
  // Every pixel between lies in the box of the two end points; the checked plot of the end
  // point confirms where the walk arrives.
  Px_T* q = pDst + static_cast<std::ptrdiff_t>(ys) * nRow + xs;
#if defined(ZT_DETAIL_DRAW_LANES)
  if (nDX < kLaneLineMin || ePath == LinePath_e::kScalar ||
      !WalkLanes(ePath, q, nMajorStep, nMinorStep, nDX, nDY, Px))
#endif
    WalkScalar(q, LineWalk_t{nMajorStep, nMinorStep, nDX, nDY}, Px);
  (void)ePath;
  PlotPx(pDst, nDstW, nDstH, xe, ye, Px);
}

}  // namespace detail

// Bresenham line from (x0, y0) to (x1, y1), both end points drawn: max(|dx|, |dy|) + 1 pixels.
// The minor coordinate steps as soon as twice the error reaches the major delta (a tie steps
// early), so a segment drawn in the opposite direction can pick other middle pixels. Draws
// nothing when an end point lies outside the buffer. A null buffer is reported and nothing drawn.
template <typename Px_T>
void DrawLine(int x0, int y0, int x1, int y1, const Px_T& Clr, Px_T* pDst, int nDstW, int nDstH) {
  detail::DrawLineBy(detail::LinePath_e::kAuto, x0, y0, x1, y1, Clr, pDst, nDstW, nDstH);
}

// Midpoint circle of radius nR around (nCX, nCY), eight-way symmetric. The square from
// (nCX - nR, nCY - nR) to (nCX + nR, nCY + nR) must lie inside the buffer (it may touch every
// border), otherwise nothing is drawn. Radius 0 sets the centre only; a negative radius draws
// nothing. A null buffer is reported and nothing drawn.
template <typename Px_T>
void DrawCircle(int nCX, int nCY, int nR, const Px_T& Clr, Px_T* pDst, int nDstW, int nDstH) {
  ZT_CHECK(pDst);
  ZT_CHECK(nDstW > 0 && nDstH > 0);
  if (!pDst) return;
  // In 64 bits: centre, radius and sizes may lie anywhere in the int range.
  const std::int64_t r = nR;
  if (r < 0 || nCX < r || nCY < r || nCX + r >= nDstW || nCY + r >= nDstH) return;
  const Px_T Px = Clr;
  int x = 0;
  int y = nR;
  int d = 3 - 2 * nR;
  const Off_t Off(nDstW, nDstH);
  while (x <= y) {
    pDst[Off(nCX + y, nCY + x)] = Px;
    pDst[Off(nCX - y, nCY + x)] = Px;
    pDst[Off(nCX + y, nCY - x)] = Px;
    pDst[Off(nCX - y, nCY - x)] = Px;
    pDst[Off(nCX + x, nCY + y)] = Px;
    pDst[Off(nCX - x, nCY + y)] = Px;
    pDst[Off(nCX + x, nCY - y)] = Px;
    pDst[Off(nCX - x, nCY - y)] = Px;
    if (d < 0) {
      d += 4 * x + 6;
    } else {
      d += 4 * (x - y) + 10;
      y -= 1;
    }
    x += 1;
  }
}

}  // namespace zt::ras
