// SPDX-License-Identifier: Zlib
// Copies a 3 x 3 image of 3-byte pixels moved off the top left, and a small region through a
// one-column clip rectangle, and dumps the results.
#include <cstdio>
#include <cstring>

#include "ras/ztbitblt.h"

namespace {

// Every byte, a blank before each pixel and a newline before each row.
void Dump(const zt::ras::PxFmt888_t* pImg) {
  const auto* pBytes = reinterpret_cast<const unsigned char*>(pImg);
  for (int i = 0; i < 27; ++i) {
    if (i % 3 == 0) std::printf(" ");
    if (i % 9 == 0) std::printf("\n");
    std::printf("%d", pBytes[i]);
  }
}

}  // namespace

int main() {
  using namespace zt::ras;
  PxFmt888_t aSrcData[9];
  PxFmt888_t aDstData[9];
  for (int i = 0; i < 9; ++i) {
    const auto u = static_cast<unsigned char>(i + 1);
    aSrcData[i] = {u, u, u};
  }

  std::printf("--- original image data ---");
  Dump(aSrcData);

  std::memset(aDstData, 0, sizeof aDstData);
  BitBlt(aSrcData, 3, 3, 0, 0, 3, 3, aDstData, 3, 3, -1, -1, 0, 0, -1, -1);
  std::printf("\n--- move [-1, -1] ---");
  Dump(aDstData);

  std::memset(aDstData, 0, sizeof aDstData);
  BitBlt(aSrcData, 3, 3, 0, 0, 2, 2, aDstData, 3, 3, 0, 0, 1, 0, 2, 3);
  std::printf("\n--- smaller region [2, 2] & clip x~<1, 2) y~<0, 3) ---");
  Dump(aDstData);

  std::printf("\n");
  return 0;
}
