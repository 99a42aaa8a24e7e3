// The region clipping shared by BitBlt (ras/ztbitblt.h) and Rle8Blt (ras/ztrle8blt.h).
#pragma once

#include <cstdint>

namespace zt::ras::detail {

// A region of nW x nH pixels placed at (nDstX, nDstY), cut to the half-open clip rectangle
// [nClipX0, nClipX1) x [nClipY0, nClipY1), where -1 as nClipX1 / nClipY1 stands for the
// destination width / height, and the clip rectangle first cut to the destination: no call
// reaches outside the buffer it was given. The cuts run right, bottom, left, top, all from the
// position passed in; that equals the intersection of the region with the clip rectangle, which
// is what is computed. The sums run in 64 bits: far off-screen positions such as INT_MAX and
// sizes such as INT_MAX must not wrap and skip a cut.
//
// The region is empty when nW or nH is 0 or less; then the other fields are 0. Otherwise nLeft
// columns and nTop rows were cut off at the left and top, the part left starts at destination
// (nX, nY), and every field lies in 0 .. INT_MAX.
struct Cut_t {
  int nW, nH;
  int nLeft, nTop;
  int nX, nY;
  int nClipX1, nClipY1;  // the right and bottom clip edges, -1 resolved and cut to the destination
};

inline Cut_t CutRegion(int nW, int nH, int nDstW, int nDstH, int nDstX, int nDstY, int nClipX0,
                       int nClipY0, int nClipX1, int nClipY1) {
  using I64 = std::int64_t;
  const I64 nX1 = nClipX1 == -1 || nClipX1 > nDstW ? nDstW : nClipX1;
  const I64 nY1 = nClipY1 == -1 || nClipY1 > nDstH ? nDstH : nClipY1;
  const I64 nX0 = nClipX0 < 0 ? 0 : nClipX0;
  const I64 nY0 = nClipY0 < 0 ? 0 : nClipY0;
  const I64 nL = nDstX < nX0 ? nX0 : nDstX, nR = nDstX + I64{nW} < nX1 ? nDstX + I64{nW} : nX1;
  const I64 nT = nDstY < nY0 ? nY0 : nDstY, nB = nDstY + I64{nH} < nY1 ? nDstY + I64{nH} : nY1;
  if (nL >= nR || nT >= nB) return Cut_t{};
  // Now 0 <= nL < nR <= nDstW and 0 <= nT < nB <= nDstH, and the cuts are smaller than the
  // sizes: every value fits an int.
  return Cut_t{static_cast<int>(nR - nL), static_cast<int>(nB - nT), static_cast<int>(nL - nDstX),
               static_cast<int>(nT - nDstY), static_cast<int>(nL), static_cast<int>(nT),
               static_cast<int>(nX1), static_cast<int>(nY1)};
}

}  // namespace zt::ras::detail
