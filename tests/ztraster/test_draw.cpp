// SPDX-License-Identifier: Zlib
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "checkrec.h"
#include "ras/ztdraw.h"

namespace {

using zt::ras::DrawCircle;
using zt::ras::DrawLine;
using zt::ras::Off_t;
using Pts_t = std::set<std::pair<int, int>>;

constexpr std::uint32_t kClr = 0xffffffffu;

// The pixels of a buffer that differ from zero.
Pts_t SetPixels(const std::vector<std::uint32_t>& v, int nW) {
  Pts_t Pts;
  for (int i = 0; i < static_cast<int>(v.size()); ++i)
    if (v[i]) Pts.insert({i % nW, i / nW});
  return Pts;
}

Pts_t Line(int x0, int y0, int x1, int y1, int nW, int nH) {
  std::vector<std::uint32_t> v(static_cast<std::size_t>(nW * nH));
  DrawLine(x0, y0, x1, y1, kClr, v.data(), nW, nH);
  return SetPixels(v, nW);
}

Pts_t Circle(int cx, int cy, int r, int nW, int nH) {
  std::vector<std::uint32_t> v(static_cast<std::size_t>(nW * nH));
  DrawCircle(cx, cy, r, kClr, v.data(), nW, nH);
  return SetPixels(v, nW);
}

struct LineCase_t {
  const char* pszName;
  int x0, y0, x1, y1;
  Pts_t Expected;
};

TEST(DrawLine, EdgeCases) {
  const LineCase_t aCases[] = {
      {"single point", 2, 3, 2, 3, {{2, 3}}},
      {"tie steps early", 0, 0, 2, 1, {{0, 0}, {1, 1}, {2, 1}}},
      {"reversed tie steps early too", 2, 1, 0, 0, {{2, 1}, {1, 0}, {0, 0}}},
      {"45 degrees", 0, 3, 3, 0, {{0, 3}, {1, 2}, {2, 1}, {3, 0}}},
      {"steep", 1, 0, 2, 3, {{1, 0}, {1, 1}, {2, 2}, {2, 3}}},
      {"horizontal leftwards", 4, 4, 1, 4, {{1, 4}, {2, 4}, {3, 4}, {4, 4}}},
      {"end point one past the last column", 0, 0, 6, 0, {}},
      {"end point one past the last row", 0, 0, 0, 5, {}},
      {"negative start", -1, 0, 3, 0, {}},
      {"whole diagonal of the buffer", 0, 0, 5, 4,
       {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {4, 3}, {5, 4}}},
  };
  for (const LineCase_t& C : aCases)
    EXPECT_EQ(Line(C.x0, C.y0, C.x1, C.y1, 6, 5), C.Expected) << C.pszName;
}

// Closed form of the stepping: after k major steps the minor coordinate has moved
// floor((2 k dMinor + dMajor) / (2 dMajor)) times (twice the error reaching the delta steps).
Pts_t ReferenceLine(int x0, int y0, int x1, int y1) {
  const int nDX = x1 > x0 ? x1 - x0 : x0 - x1;
  const int nDY = y1 > y0 ? y1 - y0 : y0 - y1;
  const int sx = x0 < x1 ? 1 : -1;
  const int sy = y0 < y1 ? 1 : -1;
  Pts_t Pts;
  if (nDY > nDX) {
    for (int k = 0; k <= nDY; ++k) Pts.insert({x0 + sx * ((2 * k * nDX + nDY) / (2 * nDY)), y0 + sy * k});
  } else {
    for (int k = 0; k <= nDX; ++k)
      Pts.insert({x0 + sx * k, y0 + sy * (nDX ? (2 * k * nDY + nDX) / (2 * nDX) : 0)});
  }
  return Pts;
}

TEST(DrawLine, EveryLineOfASmallBufferMatchesTheClosedForm) {
  constexpr int kW = 9, kH = 7;
  for (int y0 = 0; y0 < kH; ++y0)
    for (int x0 = 0; x0 < kW; ++x0)
      for (int y1 = 0; y1 < kH; ++y1)
        for (int x1 = 0; x1 < kW; ++x1) {
          const Pts_t Pts = Line(x0, y0, x1, y1, kW, kH);
          ASSERT_EQ(Pts, ReferenceLine(x0, y0, x1, y1))
              << "(" << x0 << ", " << y0 << ") - (" << x1 << ", " << y1 << ")";
          const int nDX = x1 > x0 ? x1 - x0 : x0 - x1, nDY = y1 > y0 ? y1 - y0 : y0 - y1;
          ASSERT_EQ(static_cast<int>(Pts.size()), (nDX > nDY ? nDX : nDY) + 1);
        }
}

// The walks DrawLine may take for a long line, each forced: the scalar one, and the lanes the
// build and the processor have.
std::vector<std::pair<const char*, zt::ras::detail::LinePath_e>> LinePaths() {
  using zt::ras::detail::LinePath_e;
  std::vector<std::pair<const char*, LinePath_e>> v = {{"scalar", LinePath_e::kScalar}};
#if defined(ZT_DETAIL_DRAW_LANES)
  v.push_back({"sse2", LinePath_e::kSse2});
  if (zt::ras::detail::HasAvx2()) v.push_back({"avx2", LinePath_e::kAvx2});
#endif
  v.push_back({"auto", LinePath_e::kAuto});
  return v;
}

// Lines from 31 to 300 steps, minor deltas from 0 (horizontal, vertical) through the half to the
// major delta (45 degrees), in all eight directions, drawn by the walk into a buffer a little
// larger than the line, against the closed form. The counts of interior pixels cover every
// remainder of the lane counts where the lanes take over (32 steps) and well beyond.
template <typename Px_T>
void CheckLongLines(const char* pszPath, zt::ras::detail::LinePath_e ePath, const Px_T& Clr) {
  const auto Same = [](const Px_T* pA, const Px_T* pB, std::size_t n) {
    return std::memcmp(pA, pB, n * sizeof(Px_T)) == 0;
  };
  std::vector<int> vLen;
  for (int n = 31; n <= 49; ++n) vLen.push_back(n);
  for (int n : {63, 64, 65, 66, 71, 72, 73, 127, 128, 129, 130, 255, 256, 257, 300}) vLen.push_back(n);
  int nLines = 0;
  for (int nDX : vLen)
    for (int nDY : {0, 1, 2, nDX / 3, nDX / 2 - 1, nDX / 2, nDX / 2 + 1, nDX * 7 / 11, nDX - 2,
                    nDX - 1, nDX})
      for (int nDir = 0; nDir < 8; ++nDir) {
        // Direction: bit 0 flips x, bit 1 flips y, bit 2 makes the line steep. The buffer has a
        // margin of 3 to 4 pixels on every side of the line.
        const bool bSteep = nDir & 4;
        const int dx = (nDir & 1 ? -1 : 1) * (bSteep ? nDY : nDX);
        const int dy = (nDir & 2 ? -1 : 1) * (bSteep ? nDX : nDY);
        const int nW = (dx < 0 ? -dx : dx) + 7, nH = (dy < 0 ? -dy : dy) + 8;
        const int x0 = dx < 0 ? nW - 4 : 3, y0 = dy < 0 ? nH - 5 : 4;
        const int x1 = x0 + dx, y1 = y0 + dy;
        std::vector<Px_T> Buf(std::size_t(nW) * nH);
        const std::vector<Px_T> Blank = Buf;
        zt::ras::detail::DrawLineBy(ePath, x0, y0, x1, y1, Clr, Buf.data(), nW, nH);
        ++nLines;
        const std::string strLine = std::string(pszPath) + ": (" + std::to_string(x0) + ", " +
                                    std::to_string(y0) + ") - (" + std::to_string(x1) + ", " +
                                    std::to_string(y1) + ")";
        const Pts_t Want = ReferenceLine(x0, y0, x1, y1);
        ASSERT_EQ(static_cast<int>(Want.size()), nDX + 1) << strLine;
        for (const auto& [x, y] : Want) {
          Px_T& Px = Buf[std::size_t(y) * nW + x];
          ASSERT_TRUE(Same(&Px, &Clr, 1)) << strLine << ": (" << x << ", " << y << ") not drawn";
          Px = Px_T{};
        }
        ASSERT_TRUE(Same(Buf.data(), Blank.data(), Buf.size())) << strLine << ": a pixel off the line drawn";
      }
  EXPECT_EQ(nLines, static_cast<int>(vLen.size()) * 11 * 8);
}

TEST(DrawLine, EveryWalkDrawsLongLinesAsTheClosedForm) {
  struct Px3_t {
    std::uint8_t a, b, c;
  };
  std::printf("line walks tested:");
  for (const auto& [pszPath, ePath] : LinePaths()) {
    std::printf(" %s", pszPath);
    CheckLongLines<std::uint32_t>(pszPath, ePath, 0x80ff0001u);
    CheckLongLines<Px3_t>(pszPath, ePath, Px3_t{1, 0, 0xff});  // pixels of any size
  }
  std::printf("\n");
}

#if defined(ZT_DETAIL_DRAW_LANES)
// The lanes count in 32 bits: they take a line only when every pixel of its box lies within
// INT32_MAX elements of the start and twice the major delta fits an int; beyond, the scalar walk
// draws it.
TEST(DrawLine, LanesTakeOnlyLinesTheirArithmeticHolds) {
  using zt::ras::detail::LanesFit;
  using W_t = zt::ras::detail::LineWalk_t;
  // Steep, a row of 65535 per major step: 65535 * nDX + nDY elements, INT32_MAX at most.
  EXPECT_TRUE(LanesFit(W_t{65535, 1, 32768, 32766}));
  EXPECT_TRUE(LanesFit(W_t{-65535, -1, 32768, 32767}));
  EXPECT_FALSE(LanesFit(W_t{65535, -1, 32768, 32768}));
  EXPECT_FALSE(LanesFit(W_t{-65535, 1, 32769, 0}));
  // Shallow, a row of 65536 per minor step: nDX + 65536 * nDY.
  EXPECT_TRUE(LanesFit(W_t{1, 65536, 65535, 32767}));
  EXPECT_TRUE(LanesFit(W_t{-1, -65536, 65535, 32767}));
  EXPECT_FALSE(LanesFit(W_t{-1, 65536, 65536, 32767}));
  // The major delta itself.
  EXPECT_TRUE(LanesFit(W_t{1, 1, 1 << 30, 0}));
  EXPECT_FALSE(LanesFit(W_t{1, 1, (1 << 30) + 1, 0}));
  EXPECT_FALSE(LanesFit(W_t{1, 1, INT32_MAX, 0}));
}

// The lanes' first offsets and remainders, and what a round adds, against the closed form in 64
// bits, up to the largest major delta the lanes take: the round's step comes from the last lane,
// without a division, and must match it exactly.
TEST(DrawLine, LanesStartAsTheClosedFormAtEveryDelta) {
  using W_t = zt::ras::detail::LineWalk_t;
  const int kBig = 1 << 30;
  const int aDeltas[][2] = {{32, 0},        {32, 1},           {32, 16},         {32, 31},
                            {32, 32},       {33, 17},          {9, 4},           {1000003, 999999},
                            {kBig, 0},      {kBig, 1},         {kBig, kBig / 2}, {kBig, kBig / 8 + 1},
                            {kBig, kBig - 1}, {kBig, kBig},    {kBig - 1, kBig / 2}};
  for (const auto& D : aDeltas)
    for (const int nLanes : {4, 8}) {
      const W_t W{1, 3, D[0], D[1]};
      const zt::ras::detail::LaneStart_t S = zt::ras::detail::StartLanes(W, nLanes);
      const std::int64_t nDX = D[0], nDY = D[1];
      for (int j = 0; j < nLanes; ++j) {
        const std::int64_t t = (j + 1) * nDY + nDX / 2;
        EXPECT_EQ(S.aOff[j], (j + 1) + t / nDX * 3) << D[0] << ", " << D[1] << " lane " << j;
        EXPECT_EQ(S.aRest[j], t % nDX) << D[0] << ", " << D[1] << " lane " << j;
      }
      EXPECT_EQ(S.nStep, nLanes + nLanes * nDY / nDX * 3) << D[0] << ", " << D[1];
      EXPECT_EQ(S.nRestStep, nLanes * nDY % nDX) << D[0] << ", " << D[1];
    }
}
#endif

TEST(DrawLine, StoresTheColourWholeAndTouchesNothingElse) {
  for (const std::uint32_t uClr : {0x00abcdefu, 0x80000001u, 0u}) {
    std::vector<std::uint32_t> v(4 * 3, 0x5a5a5a5au);
    DrawLine(0, 1, 3, 1, uClr, v.data(), 4, 3);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(v[i], (i / 4 == 1) ? uClr : 0x5a5a5a5au) << i;
  }
}

TEST(DrawCircle, EdgeCases) {
  EXPECT_EQ(Circle(3, 3, 0, 7, 7), (Pts_t{{3, 3}}));
  // Radius 1 steps past the diagonal at once: the four axis points only.
  EXPECT_EQ(Circle(1, 1, 1, 3, 3), (Pts_t{{1, 0}, {0, 1}, {2, 1}, {1, 2}}));
  // Touching all four borders of a (2r + 1)-square buffer draws; one pixel further does not.
  constexpr int r = 4, n = 2 * r + 1;
  const Pts_t Full = Circle(r, r, r, n, n);
  EXPECT_TRUE(Full.count({0, r}) && Full.count({n - 1, r}) && Full.count({r, 0}) &&
              Full.count({r, n - 1}));
  EXPECT_EQ(Circle(r - 1, r, r, n, n), Pts_t{});
  EXPECT_EQ(Circle(r + 1, r, r, n, n), Pts_t{});
  EXPECT_EQ(Circle(r, r - 1, r, n, n), Pts_t{});
  EXPECT_EQ(Circle(r, r + 1, r, n, n), Pts_t{});
  EXPECT_EQ(Circle(r, r, r, n - 1, n), Pts_t{});
  EXPECT_EQ(Circle(r, r, r, n, n - 1), Pts_t{});
}

TEST(DrawCircle, OutlinesAreSymmetricAndNearTheRadius) {
  for (int r = 0; r <= 40; ++r) {
    const int n = 2 * r + 1;
    const Pts_t Pts = Circle(r, r, r, n, n);
    for (const auto& [x, y] : Pts) {
      const int dx = x - r, dy = y - r;
      ASSERT_TRUE(Pts.count({r - dx, r + dy}) && Pts.count({r + dx, r - dy}) &&
                  Pts.count({r + dy, r + dx}))
          << "radius " << r;
      const int d2 = dx * dx + dy * dy;
      ASSERT_TRUE((r == 0 || d2 >= (r - 1) * (r - 1)) && d2 <= (r + 1) * (r + 1)) << "radius " << r;
    }
    // The four axis points are always set.
    ASSERT_TRUE(Pts.count({0, r}) && Pts.count({r, 0}) && Pts.count({n - 1, r}) &&
                Pts.count({r, n - 1}));
  }
}

TEST(DrawChecks, NullBufferIsReportedAndNothingDrawn) {
  {
    zt::test::CheckRecorder_t Rec;
    DrawLine<std::uint32_t>(0, 0, 1, 1, kClr, nullptr, 2, 2);
    EXPECT_EQ(Rec.Texts(), (std::vector<std::string>{"pDst"}));
  }
  {
    zt::test::CheckRecorder_t Rec;
    DrawCircle<std::uint32_t>(1, 1, 1, kClr, nullptr, 3, 3);
    EXPECT_EQ(Rec.Texts(), (std::vector<std::string>{"pDst"}));
  }
}

TEST(DrawChecks, NonPositiveSizeIsReportedAndNothingDrawn) {
  std::uint32_t aBuf[4] = {};
  for (const auto& [nW, nH] : {std::pair{0, 2}, std::pair{2, 0}, std::pair{-1, -1}}) {
    zt::test::CheckRecorder_t Rec;
    DrawLine(0, 0, 0, 0, kClr, aBuf, nW, nH);
    DrawCircle(0, 0, 0, kClr, aBuf, nW, nH);
    EXPECT_EQ(Rec.Texts(), (std::vector<std::string>{"nDstW > 0 && nDstH > 0",
                                                     "nDstW > 0 && nDstH > 0"}));
  }
  for (std::uint32_t u : aBuf) EXPECT_EQ(u, 0u);
}

TEST(DrawChecks, OffIndexesRowMajorAndReportsOutsidePoints) {
  const Off_t Off(5, 3);
  EXPECT_EQ(Off(0, 0), 0);
  EXPECT_EQ(Off(4, 2), 14);
  zt::test::CheckRecorder_t Rec;
  EXPECT_EQ(Off(5, 0), 5);
  EXPECT_EQ(Off(-1, 1), 4);
  EXPECT_EQ(Off(0, 3), 15);
  EXPECT_EQ(Rec.Texts(), (std::vector<std::string>(3, "x >= 0 && y >= 0 && x < m_w && y < m_h")));
}

}  // namespace
