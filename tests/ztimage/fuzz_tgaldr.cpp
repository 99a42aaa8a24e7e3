// SPDX-License-Identifier: Zlib
// libFuzzer target: any bytes as a TGA file image. A valid result must hold exactly the pixel
// bytes its size promises, every one of them readable, and the same bytes as the stored pixels
// converted by each way the conversion can take (64-bit words, the lanes this processor has),
// into another buffer and in place. The same bytes as a file give the same result.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzzfile.h"
#include "ras/detail/ztrbswap.h"
#include "ras/zttgaldr.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
  zt::ras::TgaLdr_t Tga(pData, nSize);
  if (const char* pszFile = zt::test::FuzzFile(pData, nSize)) {
    const zt::ras::TgaLdr_t FromFile(pszFile);
    if (FromFile.IsValid() != Tga.IsValid()) std::abort();
    if (Tga.IsValid()) {
      if (FromFile.GetWidth() != Tga.GetWidth() || FromFile.GetHeight() != Tga.GetHeight() ||
          !FromFile.GetData888() != !Tga.GetData888())
        std::abort();
      const std::size_t nBytes = static_cast<std::size_t>(Tga.GetWidth()) * Tga.GetHeight() *
                                 (Tga.GetData888() ? 3 : 4);
      const std::uint8_t* pA = Tga.GetData888() ? Tga.GetData888() : Tga.GetData8888();
      const std::uint8_t* pB =
          FromFile.GetData888() ? FromFile.GetData888() : FromFile.GetData8888();
      if (std::memcmp(pA, pB, nBytes) != 0) std::abort();
    }
  }
  if (!Tga.IsValid()) return 0;
  const std::uint8_t* p888 = Tga.GetData888();
  const std::uint8_t* p8888 = Tga.GetData8888();
  if (!p888 == !p8888) std::abort();  // exactly one layout
  const std::size_t nPxBytes = p888 ? 3 : 4;
  const std::size_t nW = static_cast<std::size_t>(Tga.GetWidth()), nH = static_cast<std::size_t>(Tga.GetHeight());
  const std::size_t nBytes = nW * nH * nPxBytes;
  if (nBytes == 0 || nBytes > nSize) std::abort();
  const std::uint8_t* p = p888 ? p888 : p8888;

  // Where the header puts the stored pixels: behind the image ID and any colour map.
  std::size_t nAt = 18 + pData[0];
  if (pData[1] == 1) nAt += (pData[5] | (pData[6] << 8)) * ((pData[7] + 7u) / 8u);
  if (nAt + nBytes > nSize) std::abort();
  const bool bBottomFirst = !(pData[17] & 0x20);
  using zt::ras::detail::RbPath_e;
  std::vector<std::uint8_t> Want(nBytes);
  for (RbPath_e ePath : {RbPath_e::kScalar, RbPath_e::kSse2, RbPath_e::kAvx2, RbPath_e::kAvx512}) {
    zt::ras::detail::RbSwapImage(ePath, pData + nAt, Want.data(), nW, nH, nPxBytes, bBottomFirst);
    if (std::memcmp(Want.data(), p, nBytes) != 0) std::abort();
    std::memcpy(Want.data(), pData + nAt, nBytes);  // in place, as a file is converted
    zt::ras::detail::RbSwapImage(ePath, Want.data(), Want.data(), nW, nH, nPxBytes, bBottomFirst);
    if (std::memcmp(Want.data(), p, nBytes) != 0) std::abort();
  }
  return 0;
}
