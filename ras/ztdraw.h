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
// bounds test of DrawLine; it guards the stepping arithmetic.
template <typename Px_T>
inline void PlotPx(Px_T* pDst, int nDstW, int nDstH, int x, int y, const Px_T& Px) {
  ZT_CHECK(x >= 0 && y >= 0 && x < nDstW && y < nDstH);
  pDst[static_cast<std::ptrdiff_t>(y) * nDstW + x] = Px;
}

}  // namespace detail

// Bresenham line from (x0, y0) to (x1, y1), both end points drawn: max(|dx|, |dy|) + 1 pixels.
// The minor coordinate steps as soon as twice the error reaches the major delta (a tie steps
// early), so a segment drawn in the opposite direction can pick other middle pixels. Draws
// nothing when an end point lies outside the buffer. A null buffer is reported and nothing drawn.
template <typename Px_T>
void DrawLine(int x0, int y0, int x1, int y1, const Px_T& Clr, Px_T* pDst, int nDstW, int nDstH) {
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
  // The walk steps a pointer: one pixel along the major axis per step, one row or column more
  // when twice the error reaches the major delta.
  const std::ptrdiff_t nRow = nDstW;
  const std::ptrdiff_t nMajorStep = bSteep ? (x0 < x1 ? nRow : -nRow) : (x0 < x1 ? 1 : -1);
  const std::ptrdiff_t nMinorStep = bSteep ? (y0 < y1 ? 1 : -1) : (y0 < y1 ? nRow : -nRow);
  const int xs = bSteep ? y0 : x0, ys = bSteep ? x0 : y0;  // start and end in (x, y)
  const int xe = bSteep ? y1 : x1, ye = bSteep ? x1 : y1;
  detail::PlotPx(pDst, nDstW, nDstH, xs, ys, Px);
  if (nDX == 0) return;
  // Every pixel between lies in the box of the two end points; the checked plot of the end
  // point confirms where the walk arrives.
  Px_T* q = pDst + static_cast<std::ptrdiff_t>(ys) * nRow + xs;
  // 2 * e >= nDX, tested as e >= ceil(nDX / 2): e stays below nDX / 2 + nDY, which fits an int
  // for every buffer that fits in memory, where twice it need not.
  const int nHalf = nDX - nDX / 2;
  int e = 0;
  for (int k = 1; k < nDX; ++k) {
    q += nMajorStep;
    e += nDY;
    if (e >= nHalf) {
      q += nMinorStep;
      e -= nDX;
    }
    *q = Px;
  }
  detail::PlotPx(pDst, nDstW, nDstH, xe, ye, Px);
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
