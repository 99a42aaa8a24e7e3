// The region clipping shared by BitBlt (ras/ztbitblt.h) and Rle8Blt (ras/ztrle8blt.h).
#pragma once

namespace zt::ras::detail {

// A region of nW x nH pixels placed at (nDstX, nDstY), cut to the half-open clip rectangle
// [nClipX0, nClipX1) x [nClipY0, nClipY1), where -1 as nClipX1 / nClipY1 stands for the
// destination width / height. The cuts run right, bottom, left, top, in that order, all from
// the position passed in. nLeft columns and nTop rows were cut off at the left and top; the
// region is empty when nW or nH is 0 or less.
struct Cut_t {
  int nW, nH;
  int nLeft, nTop;
  int nClipX1, nClipY1;  // with -1 resolved
};

inline Cut_t CutRegion(int nW, int nH, int nDstW, int nDstH, int nDstX, int nDstY, int nClipX0,
                       int nClipY0, int nClipX1, int nClipY1) {
  Cut_t C{nW, nH, 0, 0, nClipX1 == -1 ? nDstW : nClipX1, nClipY1 == -1 ? nDstH : nClipY1};
  if (nDstX + C.nW > C.nClipX1) C.nW = C.nClipX1 - nDstX;
  if (nDstY + C.nH > C.nClipY1) C.nH = C.nClipY1 - nDstY;
  if (nDstX < nClipX0) {
    C.nLeft = nClipX0 - nDstX;
    C.nW -= C.nLeft;
  }
  if (nDstY < nClipY0) {
    C.nTop = nClipY0 - nDstY;
    C.nH -= C.nTop;
  }
  return C;
}

}  // namespace zt::ras::detail
