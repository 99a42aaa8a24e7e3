// SPDX-License-Identifier: Zlib
// Draws a line and two circles into a 60 x 20 buffer and prints it, "o" for a set pixel.
#include <cstdint>
#include <cstdio>

#include "ras/ztdraw.h"

int main() {
  using namespace zt::ras;
  constexpr int kW = 60;
  constexpr int kH = 20;
  std::uint32_t aData[kW * kH] = {};
  const std::uint32_t Clr = 0xffffffffu;

  DrawLine(0, 0, kW - 1, kH - 1, Clr, aData, kW, kH);
  DrawCircle(30, 10, 9, Clr, aData, kW, kH);
  DrawCircle(30, 10, 5, Clr, aData, kW, kH);

  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const auto* pBytes = reinterpret_cast<const unsigned char*>(&aData[y * kW + x]);
      std::printf("%s", pBytes[3] != 0 ? "o" : ".");
    }
    std::printf("\n");
  }
  return 0;
}
