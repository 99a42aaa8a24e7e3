/*
 * Encodes a 2 x 2 image, blits it to (10, 20) of a 320 x 200 buffer and returns 0 if its red pixel
 * arrived.
 */
#include <cstdint>
#include <vector>

#include "ras/ztrle8blt.h"
#include "ras/ztrle8enc.h"

int main() {  // target zt::ztrle8
  using Px_t = zt::ras::PxFmt8888_t;                 // also Rle8Enc_t::PxFmt8888_t
  const int nW = 2, nH = 2, nScrW = 320, nScrH = 200, x = 10, y = 20;
  const Px_t pImage[nW * nH] = {{255, 0, 0, 255}, {0, 0, 0, 0}, {0, 255, 0, 255}, {0, 0, 255, 255}};
  std::vector<Px_t> Screen(nScrW * nScrH);
  Px_t* pScreen = Screen.data();

  zt::ras::Rle8Enc_t Rle(pImage, nW, nH);
  const std::uint8_t* pRle; const Px_t* pPal; const std::uint32_t* pOff;
  int nRle, nPal, nOff;
  if (Rle.GetRle(pRle, nRle) && Rle.GetPal(pPal, nPal) && Rle.GetOff(pOff, nOff))
    zt::ras::Rle8Blt(pRle, pPal, pOff, nW, nH, nW, nH, pScreen, nScrW, nScrH, x, y, 0, 0, -1, -1);
  // Pixel (10, 20) is element 20 * 320 + 10 = 6410, where pImage[0] with red 255 belongs.
  return pScreen[y * nScrW + x].m_R == 255 ? 0 : 1;
}
