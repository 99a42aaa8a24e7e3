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

#include "sys/ztassert.h"

namespace zt::ras {

// Index of pixel (x, y) in a buffer of m_w x m_h pixels.
struct Off_t {
  Off_t(int nW, int nH) : m_w(nW), m_h(nH) {}

  int operator()(int x, int y) const {
    ZT_CHECK(x >= 0 && y >= 0 && x < m_w && y < m_h);
    return x + y * m_w;
  }

  int m_w;
  int m_h;
};

namespace detail {

// The store of one line pixel. The check can never fire for a line whose end points passed the
// bounds test of DrawLine; it guards the stepping arithmetic.
template <typename Px_T>
inline void PlotPx(Px_T* pDst, int nDstW, int nDstH, int x, int y, const Px_T& Px) {
  ZT_CHECK(x >= 0 && y >= 0 && x < nDstW && y < nDstH);
  pDst[static_cast<std::ptrdiff_t>(y) * nDstW + x] = Px;
}

// Steps the major coordinate a from a0 to a1 and the minor one b from b0, handing every point
// (a, b) to Plot, the start included. b steps as soon as twice the error reaches the major delta.
template <typename Plot_T>
inline void Bresenham(int a, int b, int a1, int nDMajor, int nDMinor, int nMinorStep, Plot_T Plot) {
  const int nMajorStep = a < a1 ? 1 : -1;
  int e = 0;
  Plot(a, b);
  while (a != a1) {
    a += nMajorStep;
    e += nDMinor;
    if (2 * e >= nDMajor) {
      b += nMinorStep;
      e -= nDMajor;
    }
    Plot(a, b);
  }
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
  const int nMinor = y0 < y1 ? 1 : -1;
  // One instance per orientation keeps the (major, minor) -> (x, y) choice out of the loop.
  if (bSteep)
    detail::Bresenham(x0, y0, x1, nDX, nDY, nMinor,
                      [&](int a, int b) { detail::PlotPx(pDst, nDstW, nDstH, b, a, Px); });
  else
    detail::Bresenham(x0, y0, x1, nDX, nDY, nMinor,
                      [&](int a, int b) { detail::PlotPx(pDst, nDstW, nDstH, a, b, Px); });
}

// Midpoint circle of radius nR around (nCX, nCY), eight-way symmetric. The square from
// (nCX - nR, nCY - nR) to (nCX + nR, nCY + nR) must lie inside the buffer (it may touch every
// border), otherwise nothing is drawn. Radius 0 sets the centre only. A null buffer is reported
// and nothing drawn.
template <typename Px_T>
void DrawCircle(int nCX, int nCY, int nR, const Px_T& Clr, Px_T* pDst, int nDstW, int nDstH) {
  ZT_CHECK(pDst);
  ZT_CHECK(nDstW > 0 && nDstH > 0);
  if (!pDst) return;
  if (nCX < nR || nCY < nR || nCX >= nDstW - nR || nCY >= nDstH - nR) return;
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
