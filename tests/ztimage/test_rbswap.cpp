// SPDX-License-Identifier: Zlib
// The TGA loader's channel exchange, each way forced (64-bit words, and the SSE2, AVX2 and AVX-512
// lanes where the build and the processor have them), each in its forms for large images as well,
// against a pixel-by-pixel rendering: every width around the block sizes, odd and even heights,
// both row orders, both depths, into another buffer and in place. Buffers are allocated at their exact sizes, so a read or write past either end
// shows under the address sanitizer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>
#include <random>
#include <vector>

#include "ras/detail/ztrbswap.h"

using zt::ras::detail::kRbLargeBytes;
using zt::ras::detail::RbPath_e;
using zt::ras::detail::RbSwapImage;

namespace {

using Bytes_t = std::vector<std::uint8_t>;

struct Way_t {
  const char* pszName;
  RbPath_e ePath;
  std::size_t nLargeFrom;  // 0: the forms for large images at every size
};

std::vector<Way_t> Paths() {
  std::vector<std::pair<const char*, RbPath_e>> v = {{"words", RbPath_e::kScalar}};
#if defined(ZT_DETAIL_RBSWAP_LANES)
  v.push_back({"sse2", RbPath_e::kSse2});
  if (zt::ras::detail::HasAvx2()) v.push_back({"avx2", RbPath_e::kAvx2});
  if (zt::ras::detail::HasAvx512Vbmi()) v.push_back({"avx512", RbPath_e::kAvx512});
#endif
  v.push_back({"auto", RbPath_e::kAuto});
  std::vector<Way_t> Ways;
  for (const auto& [pszName, ePath] : v) {
    Ways.push_back({pszName, ePath, kRbLargeBytes});
    Ways.push_back({pszName, ePath, 0});
  }
  return Ways;
}

std::ostream& operator<<(std::ostream& Out, const Way_t& W) {
  return Out << W.pszName << (W.nLargeFrom ? "" : " large");
}

Bytes_t RandomBytes(std::size_t n, unsigned uSeed) {
  std::mt19937 Rng(uSeed);
  Bytes_t B(n);
  for (std::uint8_t& b : B) b = static_cast<std::uint8_t>(Rng());
  return B;
}

// What the exchange must give: pixel by pixel, row by row.
Bytes_t Expected(const Bytes_t& In, std::size_t nW, std::size_t nH, std::size_t nPxBytes, bool bBottomFirst) {
  Bytes_t Out(In.size());
  for (std::size_t y = 0; y < nH; ++y) {
    const std::size_t yIn = bBottomFirst ? nH - 1 - y : y;
    for (std::size_t x = 0; x < nW; ++x) {
      const std::uint8_t* s = &In[(yIn * nW + x) * nPxBytes];
      std::uint8_t* d = &Out[(y * nW + x) * nPxBytes];
      d[0] = s[2];
      d[1] = s[1];
      d[2] = s[0];
      if (nPxBytes == 4) d[3] = s[3];
    }
  }
  return Out;
}

}  // namespace

TEST(RbSwap, EveryWayGivesThePixelByPixelResult) {
  // Widths on both sides of every block (8, 16, 32 pixels; three registers of 16 and 32 bytes;
  // 21 pixels of 3 bytes in 64) and of the in-place reversal's piece (512 pixels).
  const std::size_t aWidths[] = {1,  2,  3,  4,  5,  7,  8,  9,  11, 15,  16,  17,  20,  21,  22,  23,
                                 24, 31, 32, 33, 40, 42, 43, 47, 48, 63,  64,  65,  95,  96,  97,  127,
                                 129, 511, 512, 513, 1100};
  const std::size_t aHeights[] = {1, 2, 3, 5};
  unsigned uSeed = 1;
  for (const Way_t& W : Paths())
    for (std::size_t nPxBytes : {3u, 4u})
      for (std::size_t nW : aWidths)
        for (std::size_t nH : aHeights)
          for (bool bBottomFirst : {false, true}) {
            SCOPED_TRACE(testing::Message() << W << " " << nW << "x" << nH << " bytes " << nPxBytes
                                            << (bBottomFirst ? " bottom first" : " top first"));
            const std::size_t n = nW * nH * nPxBytes;
            const Bytes_t In = RandomBytes(n, uSeed++);
            const Bytes_t Want = Expected(In, nW, nH, nPxBytes, bBottomFirst);

            // Into another buffer, the source left as it was.
            std::unique_ptr<std::uint8_t[]> pIn(new std::uint8_t[n]);
            std::unique_ptr<std::uint8_t[]> pOut(new std::uint8_t[n]);
            std::copy(In.begin(), In.end(), pIn.get());
            RbSwapImage(W.ePath, pIn.get(), pOut.get(), nW, nH, nPxBytes, bBottomFirst, W.nLargeFrom);
            ASSERT_EQ(Bytes_t(pOut.get(), pOut.get() + n), Want) << "into another buffer";
            ASSERT_EQ(Bytes_t(pIn.get(), pIn.get() + n), In) << "source changed";

            // In place.
            RbSwapImage(W.ePath, pIn.get(), pIn.get(), nW, nH, nPxBytes, bBottomFirst, W.nLargeFrom);
            ASSERT_EQ(Bytes_t(pIn.get(), pIn.get() + n), Want) << "in place";
          }
}

TEST(RbSwap, SourceAtEveryAlignment) {
  // A file image in memory puts the pixels anywhere: 18 header bytes and an image ID before them.
  for (const Way_t& W : Paths())
    for (std::size_t nPxBytes : {3u, 4u})
      for (std::size_t nAt = 0; nAt < 32; ++nAt)
        for (bool bBottomFirst : {false, true}) {
          SCOPED_TRACE(testing::Message() << W << " bytes " << nPxBytes << " at " << nAt << " "
                                          << bBottomFirst);
          const std::size_t nW = 70, nH = 3, n = nW * nH * nPxBytes;
          const Bytes_t In = RandomBytes(n, static_cast<unsigned>(100 + nAt));
          std::unique_ptr<std::uint8_t[]> pIn(new std::uint8_t[nAt + n]);
          std::copy(In.begin(), In.end(), pIn.get() + nAt);
          std::unique_ptr<std::uint8_t[]> pOut(new std::uint8_t[n]);
          RbSwapImage(W.ePath, pIn.get() + nAt, pOut.get(), nW, nH, nPxBytes, bBottomFirst, W.nLargeFrom);
          ASSERT_EQ(Bytes_t(pOut.get(), pOut.get() + n), Expected(In, nW, nH, nPxBytes, bBottomFirst));
        }
}

TEST(RbSwap, AnImageWithoutPixelsTouchesNothing) {
  for (const Way_t& W : Paths())
    for (bool bBottomFirst : {false, true}) {
      std::uint8_t aGuard[4] = {1, 2, 3, 4};
      RbSwapImage(W.ePath, aGuard, aGuard + 1, 0, 5, 3, bBottomFirst, W.nLargeFrom);
      RbSwapImage(W.ePath, aGuard, aGuard + 1, 5, 0, 4, bBottomFirst, W.nLargeFrom);
      RbSwapImage(W.ePath, aGuard, aGuard, 0, 0, 3, bBottomFirst, W.nLargeFrom);
      EXPECT_EQ(Bytes_t(aGuard, aGuard + 4), (Bytes_t{1, 2, 3, 4})) << W;
    }
}

TEST(RbSwap, ImagesOnEitherSideOfTheLargeSize) {
  // As a loader passes them: each way's own choice of form, one row short of the large size and
  // one row past it, at a width that leaves every block size a remainder.
  const std::size_t nW = 1111;
  for (std::size_t nPxBytes : {3u, 4u}) {
    const std::size_t nLargeRows = (kRbLargeBytes + nW * nPxBytes - 1) / (nW * nPxBytes);
    for (std::size_t nH : {nLargeRows - 1, nLargeRows})
      for (bool bBottomFirst : {false, true}) {
        const std::size_t n = nW * nH * nPxBytes;
        const Bytes_t In = RandomBytes(n, static_cast<unsigned>(nH + nPxBytes));
        const Bytes_t Want = Expected(In, nW, nH, nPxBytes, bBottomFirst);
        for (const Way_t& W : Paths()) {
          if (!W.nLargeFrom) continue;
          SCOPED_TRACE(testing::Message() << W << " " << nW << "x" << nH << " bytes " << nPxBytes << " "
                                          << bBottomFirst);
          std::unique_ptr<std::uint8_t[]> pOut(new std::uint8_t[n]);
          RbSwapImage(W.ePath, In.data(), pOut.get(), nW, nH, nPxBytes, bBottomFirst);
          ASSERT_EQ(Bytes_t(pOut.get(), pOut.get() + n), Want);
        }
      }
  }
}
