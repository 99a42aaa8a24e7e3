// SPDX-License-Identifier: Zlib
// Encodes a 3 x 3 image into an RLE8 sprite, prints the stream, palette and row offsets, draws
// the sprite back and compares it with the input.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "ras/ztrle8blt.h"
#include "ras/ztrle8enc.h"
#include "sys/ztassert.h"

int main() {
  using namespace zt::ras;
  using Px_t = Rle8Enc_t::PxFmt8888_t;
  const Px_t aIn[9] = {
      {0, 0, 0, 0},       {0, 0, 255, 128}, {0, 0, 0, 0},
      {0, 255, 0, 128},   {255, 0, 0, 255}, {0, 255, 0, 128},
      {0, 0, 255, 128},   {0, 0, 255, 128}, {0, 0, 0, 0},
  };
  unsigned char aOut[144];

  Rle8Enc_t Rle(aIn, 3, 3);
  ZT_CHECK_MSG(Rle.IsValid(), "Couldn't encode image data!");

  int nW = 0, nH = 0;
  Rle.GetSize(nW, nH);
  std::printf("image width = %d, image height = %d\n", nW, nH);

  const std::uint8_t* pRle = nullptr;
  int nRleNum = 0;
  Rle.GetRle(pRle, nRleNum);
  std::printf("RLE8 data stream: ");
  for (int i = 0; i < nRleNum;) {
    const int b = pRle[i++];
    std::printf("%d{%d/%d} ", b, b & 1, b >> 1);
    if (b & 1)
      for (int n = b >> 1; n > 0; --n) std::printf("%d ", pRle[i++]);
  }
  std::printf("\n");

  const Px_t* pPal = nullptr;
  int nPalNum = 0;
  Rle.GetPal(pPal, nPalNum);
  std::printf("palette items: ");
  for (int i = 0; i < nPalNum; ++i)
    std::printf("%d-%d-%d-%d ", pPal[i].m_R, pPal[i].m_G, pPal[i].m_B, pPal[i].m_A);
  std::printf("\n");

  const std::uint32_t* pOff = nullptr;
  int nOffNum = 0;
  Rle.GetOff(pOff, nOffNum);
  std::printf("line offsets: ");
  for (int i = 0; i < nOffNum; ++i) std::printf("%d ", static_cast<int>(pOff[i]));
  std::printf("\n---\n");

  // The palette and the output drawn as 32-bit words; a pixel is copied whole either way.
  std::uint32_t aPal32[256];
  std::memcpy(aPal32, pPal, static_cast<std::size_t>(nPalNum) * sizeof(Px_t));
  std::uint32_t aOut32[sizeof aOut / 4] = {};
  Rle8Blt(pRle, aPal32, pOff, 3, 3, 3, 3, aOut32, 3, 3, 0, 0, 0, 0, -1, -1);
  std::memcpy(aOut, aOut32, sizeof aOut);

  std::printf("aIn %s aOut\n", std::memcmp(aIn, aOut, sizeof aIn) == 0 ? "==" : "!=");
  return 0;
}
