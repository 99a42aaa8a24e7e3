// SPDX-License-Identifier: Zlib
// Draws "HELLO!" with the font bringn12.bmf of the current directory into a 70 x 20 buffer of
// 32-bit pixels and prints the buffer: "o" where a pixel was drawn (alpha byte set).
#include <cstdint>
#include <cstdio>

#include "ras/ztbmffnt.h"
#include "sys/ztassert.h"

int main() {
  constexpr int kW = 70;
  constexpr int kH = 20;
  static std::uint32_t aData[kW * kH];  // 5600 bytes, all zero

  zt::ras::BmfFnt_t Fnt("bringn12.bmf");
  ZT_CHECK_MSG(Fnt.IsValid(), "Couldn't load the BMF font!");
  Fnt.DrawTxt(0, 0, "HELLO!", aData, kW, kH, -1, -1, -1, -1);

  const std::uint8_t* pBytes = reinterpret_cast<const std::uint8_t*>(aData);
  for (int y = 0; y < kH; ++y) {
    char szLine[kW + 2];
    for (int x = 0; x < kW; ++x) szLine[x] = pBytes[(y * kW + x) * 4 + 3] ? 'o' : ' ';
    szLine[kW] = '\n';
    szLine[kW + 1] = '\0';
    std::fputs(szLine, stdout);
  }
  return 0;
}
