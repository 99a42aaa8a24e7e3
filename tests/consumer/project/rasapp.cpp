// SPDX-License-Identifier: Zlib
// The header-only raster modules and the RLE8 sprites, compiled with the program's own warnings
// as errors: in a build with NDEBUG their checks are compiled out, and what they check must not
// be left unused then.
#include <cstdint>
#include <cstdio>

#include "ras/ztbitblt.h"
#include "ras/ztdraw.h"
#include "ras/ztrle8blt.h"
#include "ras/ztrle8enc.h"

int main() {
  using zt::ras::PxFmt8888_t;
  const PxFmt8888_t Red = {255, 0, 0, 255};
  PxFmt8888_t aSrc[8 * 8] = {};
  PxFmt8888_t aDst[8 * 8] = {};
  zt::ras::DrawLine(0, 0, 7, 7, Red, aSrc, 8, 8);
  zt::ras::DrawCircle(3, 3, 2, Red, aSrc, 8, 8);
  zt::ras::BitBlt(aSrc, 8, 8, 0, 0, 8, 4, aDst, 8, 8, 0, 0, 0, 0, -1, -1);
  zt::ras::Rle8Enc_t Rle(aSrc, 8, 8);
  const std::uint8_t* pRle = nullptr;
  const PxFmt8888_t* pPal = nullptr;
  const std::uint32_t* pOff = nullptr;
  int nRle = 0, nPal = 0, nOff = 0;
  if (!Rle.GetRle(pRle, nRle) || !Rle.GetPal(pPal, nPal) || !Rle.GetOff(pOff, nOff)) return 1;
  zt::ras::Rle8Blt(pRle, pPal, pOff, 8, 8, 8, 8, aDst, 8, 8, 0, 4, 0, 4, -1, -1);
  int nTop = 0, nBottom = 0;
  for (int i = 0; i < 8 * 8; ++i) (i < 32 ? nTop : nBottom) += aDst[i].m_R == 255;
  std::printf("%d red pixels, %d blitted, %d drawn from the sprite\n", nTop + nBottom, nTop, nBottom);
  return 0;
}
