// SPDX-License-Identifier: Zlib
// libFuzzer target: any bytes as a TGA file image. A valid result must hold exactly the pixel
// bytes its size promises, and every one of them must be readable.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "ras/zttgaldr.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
  zt::ras::TgaLdr_t Tga(pData, nSize);
  if (!Tga.IsValid()) return 0;
  const std::uint8_t* p888 = Tga.GetData888();
  const std::uint8_t* p8888 = Tga.GetData8888();
  if (!p888 == !p8888) std::abort();  // exactly one layout
  const std::size_t nBytes =
      static_cast<std::size_t>(Tga.GetWidth()) * Tga.GetHeight() * (p888 ? 3 : 4);
  if (nBytes == 0 || nBytes > nSize) std::abort();
  const std::uint8_t* p = p888 ? p888 : p8888;
  unsigned uSum = 0;
  for (std::size_t i = 0; i < nBytes; ++i) uSum += p[i];
  return static_cast<int>(uSum & 0);
}
