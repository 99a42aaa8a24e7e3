// SPDX-License-Identifier: Zlib
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <utility>
#include <string>
#include <vector>

#include "checkrec.h"
#include "ras/ztbitblt.h"

namespace {

using zt::ras::BitBlt;
using zt::ras::PxFmt888_t;
using Img_t = std::array<int, 9>;  // one value per pixel of a 3 x 3 image

// The 3 x 3 source of the demonstration program: pixel i holds i + 1 in all three bytes, with
// the second and third byte offset so that a pixel torn apart would show.
std::array<PxFmt888_t, 9> Source() {
  std::array<PxFmt888_t, 9> a{};
  for (int i = 0; i < 9; ++i) a[i] = {std::uint8_t(i + 1), std::uint8_t(i + 101), std::uint8_t(i + 201)};
  return a;
}

// Pixel values of a destination made from Source() pixels (0 = untouched zero pixel).
Img_t Values(const std::array<PxFmt888_t, 9>& a) {
  Img_t v{};
  for (int i = 0; i < 9; ++i) {
    v[i] = a[i].m_R;
    if (a[i].m_R) {
      EXPECT_EQ(a[i].m_G, a[i].m_R + 100) << "pixel " << i;
      EXPECT_EQ(a[i].m_B, a[i].m_R + 200) << "pixel " << i;
    } else {
      EXPECT_EQ(a[i].m_G | a[i].m_B, 0) << "pixel " << i;
    }
  }
  return v;
}

struct BltCase_t {
  const char* pszName;
  int nW, nH, nDstX, nDstY, nClipX0, nClipY0, nClipX1, nClipY1;
  Img_t Expected;
};

TEST(BitBlt, EdgeCases) {
  const BltCase_t aCases[] = {
      {"whole image", 3, 3, 0, 0, 0, 0, -1, -1, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"moved to (-1, -1)", 3, 3, -1, -1, 0, 0, -1, -1, {5, 6, 0, 8, 9, 0, 0, 0, 0}},
      {"moved to (1, 1)", 3, 3, 1, 1, 0, 0, -1, -1, {0, 0, 0, 0, 1, 2, 0, 4, 5}},
      {"2 x 2 through column 1", 2, 2, 0, 0, 1, 0, 2, 3, {0, 2, 0, 0, 5, 0, 0, 0, 0}},
      {"right of the clip", 3, 3, 3, 0, 0, 0, -1, -1, {}},
      {"right of a narrower clip", 3, 3, 2, 0, 0, 0, 2, -1, {}},
      {"below the clip", 3, 3, 0, 3, 0, 0, -1, -1, {}},
      {"below a lower clip", 3, 3, 0, 1, 0, 0, -1, 1, {}},
      {"left of the clip", 3, 3, -3, 0, 0, 0, -1, -1, {}},
      {"above the clip", 3, 3, 0, -3, 0, 0, -1, -1, {}},
      {"empty clip columns", 3, 3, 0, 0, 1, 0, 1, 3, {}},
      {"empty clip rows", 3, 3, 0, 0, 0, 2, 3, 2, {}},
      {"zero-width region", 0, 3, 0, 0, 0, 0, -1, -1, {}},
      {"one pixel of the clip's corner", 3, 3, -2, -2, 0, 0, 1, 1, {9, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"clip inside, region larger", 3, 3, 0, 0, 1, 1, 2, 2, {0, 0, 0, 0, 5, 0, 0, 0, 0}},
  };
  const auto Src = Source();
  for (const BltCase_t& C : aCases) {
    std::array<PxFmt888_t, 9> Dst{};
    BitBlt(Src.data(), 3, 3, 0, 0, C.nW, C.nH, Dst.data(), 3, 3, C.nDstX, C.nDstY, C.nClipX0,
           C.nClipY0, C.nClipX1, C.nClipY1);
    EXPECT_EQ(Values(Dst), C.Expected) << C.pszName;
  }
}

TEST(BitBlt, MinusOneClipEndsAreTheDestinationSize) {
  const auto Src = Source();
  for (int y = -4; y <= 4; ++y)
    for (int x = -4; x <= 4; ++x) {
      std::array<PxFmt888_t, 9> A{}, B{}, C{};
      BitBlt(Src.data(), 3, 3, 0, 0, 3, 3, A.data(), 3, 3, x, y, 0, 0, -1, -1);
      BitBlt(Src.data(), 3, 3, 0, 0, 3, 3, B.data(), 3, 3, x, y, 0, 0, 3, 3);
      BitBlt(Src.data(), 3, 3, 0, 0, 3, 3, C.data(), 3, 3, x, y, 0, 0, -1, 3);
      EXPECT_EQ(Values(A), Values(B)) << x << ", " << y;
      EXPECT_EQ(Values(A), Values(C)) << x << ", " << y;
    }
}

TEST(BitBlt, ClipRectanglePastTheDestinationIsCutToIt) {
  // A 3 x 3 destination between guard pixels (value 50) inside one array. A clip reaching past
  // its right edge would let rows run on into the next row, past its bottom into the guard.
  struct Case_t {
    const char* pszName;
    int nDstX, nDstY, nClipX0, nClipY0, nClipX1, nClipY1;
    Img_t Expected;
  } const aCases[] = {
      {"clip wider and taller", 0, 0, 0, 0, 5, 5, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"clip from above the top left", -1, -1, -4, -4, -1, -1, {5, 6, 0, 8, 9, 0, 0, 0, 0}},
      {"clip from above the top left, in place", 1, 1, -4, -4, 9, 9, {0, 0, 0, 0, 1, 2, 0, 4, 5}},
      {"clip right of the destination", 0, 0, 3, 0, 6, -1, {}},
      {"clip below the destination", 0, 0, 0, 3, -1, 6, {}},
  };
  const auto Src = Source();
  for (const Case_t& C : aCases) {
    std::array<PxFmt888_t, 4 + 9 + 4> Block;
    Block.fill({50, 150, 250});
    std::array<PxFmt888_t, 9> Dst{};
    std::copy(Dst.begin(), Dst.end(), Block.begin() + 4);
    BitBlt(Src.data(), 3, 3, 0, 0, 3, 3, Block.data() + 4, 3, 3, C.nDstX, C.nDstY, C.nClipX0,
           C.nClipY0, C.nClipX1, C.nClipY1);
    std::copy(Block.begin() + 4, Block.end() - 4, Dst.begin());
    EXPECT_EQ(Values(Dst), C.Expected) << C.pszName;
    for (int i : {0, 1, 2, 3, 13, 14, 15, 16}) EXPECT_EQ(Block[i].m_R, 50) << C.pszName << ": guard " << i;
  }
}

TEST(BitBlt, SourceRegionAndPitches) {
  // A 2 x 2 region at (1, 1) of the 3 x 3 source into a 4 x 2 destination at (2, 0).
  const auto Src = Source();
  std::array<PxFmt888_t, 8> Dst{};
  BitBlt(Src.data(), 3, 3, 1, 1, 2, 2, Dst.data(), 4, 2, 2, 0, 0, 0, -1, -1);
  std::vector<int> v;
  for (const PxFmt888_t& Px : Dst) v.push_back(Px.m_R);
  EXPECT_EQ(v, (std::vector<int>{0, 0, 5, 6, 0, 0, 8, 9}));
}

// Every row copy (the baseline and, where the processor has it, the AVX2 ones that BitBlt then
// takes) at every length it takes and every destination offset within a cache line, at a pitch
// that moves the rows' offsets, one that keeps their offset within 32 bytes and one that keeps it
// within 64 bytes (the cuts differ): every row byte copied, nothing before, after or between the
// rows touched.
TEST(BitBlt, RowCopiesOfEachPathAreExact) {
  using RowCopy_t = void (*)(unsigned char*, const unsigned char*, std::size_t, int, std::size_t,
                             std::size_t);
  struct Path_t {
    const char* pszName;
    RowCopy_t pCopy;
    std::vector<std::size_t> Lengths;
  };
  std::vector<std::size_t> Short, Long;
  for (std::size_t n = 32; n <= 256; ++n) Short.push_back(n);
  std::vector<Path_t> Paths = {{"baseline", zt::ras::detail::CopyRows32, Short}};
#if defined(ZT_DETAIL_BITBLT_AVX2)
  for (std::size_t n = 257; n <= 520; ++n) Long.push_back(n);
  // Every count of middle blocks up to the longest row, each at several ends within a block.
  for (std::size_t n = 521; n < 4064; n += 29) Long.push_back(n);
  for (std::size_t n : {4064, 4095, 4096}) Long.push_back(n);
  if (zt::ras::detail::HasAvx2()) {
    Paths.push_back({"avx2", zt::ras::detail::CopyRows32Avx2, Short});
    Paths.push_back({"avx2 long rows", zt::ras::detail::CopyLongRowsAvx2, Long});
    // The few rows here fit the straight-line bound; the loop that larger copies take, forced.
    Paths.push_back({"avx2 long rows, loop",
                     [](unsigned char* pD, const unsigned char* pS, std::size_t n, int nRows,
                        std::size_t nDP, std::size_t nSP) {
                       zt::ras::detail::CopyLongRowsAvx2Of(false, pD, pS, n, nRows, nDP, nSP);
                     },
                     Long});
  }
#endif
  constexpr int kRows = 3;
  std::vector<unsigned char> Dst, Want;
  for (const Path_t& P : Paths) {
    const std::size_t nMax = P.Lengths.back();
    const std::size_t n64 = (nMax + 64 + 63) / 64 * 64;
    const std::size_t aPitches[][2] = {{nMax + 44, nMax + 34},  // destination, source
                                       {n64, nMax + 33},
                                       {n64 + 32, n64 + 32}};
    for (const auto& Pitch : aPitches) {
      const std::size_t nDP = Pitch[0], nSP = Pitch[1];
      std::vector<unsigned char> Src(kRows * nSP + 64);
      for (std::size_t i = 0; i < Src.size(); ++i) Src[i] = static_cast<unsigned char>(i * 7 + 1);
      for (std::size_t n : P.Lengths)
        for (std::size_t a = 0; a < 64; ++a) {
          const std::size_t nS = (a * 5 + 3) % 32;  // source offset, not tied to a
          Dst.assign(kRows * nDP + 64 + 64, 0xee);
          // Offset a from the first 64-byte boundary of the buffer.
          const std::size_t nD =
              (64 - reinterpret_cast<std::uintptr_t>(Dst.data()) % 64) % 64 + a;
          Want = Dst;
          for (int y = 0; y < kRows; ++y)
            std::memcpy(Want.data() + nD + y * nDP, Src.data() + nS + y * nSP, n);
          P.pCopy(Dst.data() + nD, Src.data() + nS, n, kRows, nDP, nSP);
          ASSERT_EQ(Dst, Want) << P.pszName << ", " << n << " bytes at offset " << a
                               << ", pitches " << nDP << " and " << nSP;
        }
    }
  }
  std::printf("row copy paths tested:");
  for (const Path_t& P : Paths) std::printf(" %s", P.pszName);
  std::printf("\n");
}

TEST(BitBlt, SharedMemoryCopiesInTheDocumentedOrder) {
  // Moving a row one pixel right inside one buffer copies left to right: the first pixel
  // spreads, as a pixel-by-pixel copy does.
  std::array<PxFmt888_t, 5> a{};
  for (int i = 0; i < 5; ++i) a[i] = {std::uint8_t(i + 1), 0, 0};
  BitBlt(a.data(), 5, 1, 0, 0, 4, 1, a.data(), 5, 1, 1, 0, 0, 0, -1, -1);
  std::vector<int> v;
  for (const PxFmt888_t& Px : a) v.push_back(Px.m_R);
  EXPECT_EQ(v, (std::vector<int>{1, 1, 1, 1, 1}));
}

TEST(BitBlt, NullArraysAreReportedAndNothingCopied) {
  const auto Src = Source();
  std::array<PxFmt888_t, 9> Dst{};
  zt::test::CheckRecorder_t Rec;
  BitBlt<PxFmt888_t>(nullptr, 3, 3, 0, 0, 3, 3, Dst.data(), 3, 3, 0, 0, 0, 0, -1, -1);
  BitBlt<PxFmt888_t>(Src.data(), 3, 3, 0, 0, 3, 3, nullptr, 3, 3, 0, 0, 0, 0, -1, -1);
  EXPECT_EQ(Rec.Texts(), (std::vector<std::string>(2, "pSrc && pDst")));
  EXPECT_EQ(Values(Dst), Img_t{});
}

}  // namespace
