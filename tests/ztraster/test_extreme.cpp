// Positions, sizes and clip edges from the ends of the int range, clip rectangles reaching past
// the destination: the blitters must cut them all exactly and never write outside the
// destination. Each destination lies between guard bands of several rows, which must come out
// untouched. This file is also built unoptimised (ztraster_o0_test), where an overflow in the
// clipping arithmetic turns into a stray write instead of whatever the optimiser makes of it.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "checkrec.h"
#include "ras/ztbitblt.h"
#include "ras/ztdraw.h"
#include "ras/ztrle8blt.h"
#include "ras/ztrle8enc.h"
#include "rasref.h"

namespace {

using zt::ras::PxFmt888_t;
using zt::test::Clip_t;
using zt::test::Px8888_t;

constexpr int kMin = INT_MIN, kMax = INT_MAX;
constexpr int kDstW = 7, kDstH = 5;
constexpr int kGuard = 3 * kDstW + 5;  // pixels before and after the destination

// Values for one axis of a destination n pixels long, used as position, size and clip edge:
// around 0 and n, and at the ends of the int range, where sums wrap.
std::vector<int> AxisValues(int n) {
  return {kMin, kMin + 1, kMin / 2, -n - 1, -1, 0, 1, n - 1, n, n + 1, kMax / 2, kMax - n, kMax - 1,
          kMax};
}

struct Geometry_t {
  int x, y, nW, nH;
  Clip_t Clip;
};

std::string Describe(const Geometry_t& G) {
  return "at (" + std::to_string(G.x) + ", " + std::to_string(G.y) + ") size " +
         std::to_string(G.nW) + " x " + std::to_string(G.nH) + " clip (" +
         std::to_string(G.Clip.x0) + ", " + std::to_string(G.Clip.y0) + ", " +
         std::to_string(G.Clip.x1) + ", " + std::to_string(G.Clip.y1) + ")";
}

// Mixed cases with both axes at extremes at once.
const Geometry_t kMixed[] = {
    {kMax, kMax, kMax, kMax, {0, 0, -1, -1}},
    {kMin, kMin, kMax, kMax, {0, 0, -1, -1}},
    {kMin, kMin, kMax, kMax, {kMin, kMin, kMax, kMax}},
    {-1, -1, kMax, kMax, {kMin, kMin, kMax, kMax}},
    {kMax - 2, kMax - 2, 5, 5, {kMax - 3, kMax - 3, kMax, kMax}},
    {kMin + 1, 0, kMax, 3, {kMin, 0, -1, -1}},
    {0, kMin + 1, 3, kMax, {0, kMin, -1, -1}},
    {-3, -2, 20, 20, {-5, -5, kDstW + 3, kDstH + 3}},
    {2, 1, 20, 20, {0, 0, kMax, kMax}},
    {0, 0, 3, 3, {kMin, kMin, -1, -1}},
    {1, 1, kMax, kMax, {kMax, kMax, -1, -1}},
};

// Every geometry: one axis swept over every combination of the values (position, size, clip
// edges) with the other at ordinary values, then the mixed cases.
std::vector<Geometry_t> Geometries() {
  std::vector<Geometry_t> v;
  for (int a : AxisValues(kDstW))
    for (int n : AxisValues(kDstW))
      for (int c0 : AxisValues(kDstW))
        for (int c1 : AxisValues(kDstW)) v.push_back({a, 1, n, 3, {c0, 0, c1, -1}});
  for (int a : AxisValues(kDstH))
    for (int n : AxisValues(kDstH))
      for (int c0 : AxisValues(kDstH))
        for (int c1 : AxisValues(kDstH)) v.push_back({2, a, 4, n, {0, c0, -1, c1}});
  v.insert(v.end(), std::begin(kMixed), std::end(kMixed));
  return v;
}

// Draws through Draw(pDst, G) into a destination between guard bands and compares the whole
// block, guards included, with what Ref(Dst, G) draws into the destination alone. Reports the
// first few differences.
template <typename Px_T, typename Draw_T, typename Ref_T>
void CompareAll(const std::vector<Geometry_t>& Cases, const Px_T& Bg, const Px_T& Guard,
                Draw_T Draw, Ref_T Ref) {
  std::vector<Px_T> Block(kGuard + kDstW * kDstH + kGuard, Guard);
  for (int i = 0; i < kDstW * kDstH; ++i) Block[kGuard + i] = Bg;
  int nBad = 0;
  for (const Geometry_t& G : Cases) {
    std::vector<Px_T> Got = Block, Want = Block;
    Draw(Got.data() + kGuard, G);
    std::vector<Px_T> Dst(Block.begin() + kGuard, Block.end() - kGuard);
    Ref(Dst, G);
    std::copy(Dst.begin(), Dst.end(), Want.begin() + kGuard);
    if (std::memcmp(Got.data(), Want.data(), Got.size() * sizeof(Px_T)) != 0 && ++nBad <= 5) {
      bool bGuard = std::memcmp(Got.data(), Want.data(), kGuard * sizeof(Px_T)) != 0 ||
                    std::memcmp(Got.data() + kGuard + kDstW * kDstH,
                                Want.data() + kGuard + kDstW * kDstH, kGuard * sizeof(Px_T)) != 0;
      ADD_FAILURE() << Describe(G) << (bGuard ? ": wrote outside the destination" : ": differs");
    }
  }
  EXPECT_EQ(nBad, 0) << "of " << Cases.size() << " cases";
}

// Saturating int: the source position that puts the region's pixel (dx, dy) of the destination
// at source pixel (dx + 1, dy + 1), so that every pixel copied lies inside the source.
int Sat(std::int64_t n) { return n < kMin ? kMin : n > kMax ? kMax : static_cast<int>(n); }

TEST(ExtremeClipping, BitBltWritesOnlyWhatItShouldInsideTheDestination) {
  constexpr int kSrcW = kDstW + 2, kSrcH = kDstH + 2;
  std::vector<PxFmt888_t> Src(kSrcW * kSrcH);
  for (int i = 0; i < kSrcW * kSrcH; ++i) Src[i] = {std::uint8_t(i + 1), 0x11, 0x22};
  CompareAll<PxFmt888_t>(
      Geometries(), {0xee, 0xee, 0xee}, {0xdd, 0xdd, 0xdd},
      [&](PxFmt888_t* pDst, const Geometry_t& G) {
        zt::ras::BitBlt(Src.data(), kSrcW, kSrcH, Sat(G.x + 1LL), Sat(G.y + 1LL), G.nW, G.nH, pDst,
                        kDstW, kDstH, G.x, G.y, G.Clip.x0, G.Clip.y0, G.Clip.x1, G.Clip.y1);
      },
      [&](std::vector<PxFmt888_t>& Dst, const Geometry_t& G) {
        zt::test::ReferenceBlt(Src, kSrcW, Sat(G.x + 1LL), Sat(G.y + 1LL), G.nW, G.nH, Dst, kDstW,
                               kDstH, G.x, G.y, G.Clip);
      });
}

TEST(ExtremeClipping, Rle8BltWritesOnlyWhatItShouldInsideTheDestination) {
  // A 5 x 4 sprite whose rows start and end with either kind of run.
  constexpr int w = 5, h = 4;
  const char* const aRows[h] = {".ab.c", "ab..b", "..aaa", "c.c.."};
  std::vector<Px8888_t> Img;
  for (const char* psz : aRows)
    for (int x = 0; x < w; ++x)
      Img.push_back(psz[x] == '.' ? Px8888_t{9, 9, 9, 0}
                                  : Px8888_t{std::uint8_t(psz[x]), 1, 2, 255});
  const zt::ras::Rle8Enc_t Enc(Img.data(), w, h);
  const std::uint8_t* pRle;
  const Px8888_t* pPal;
  const std::uint32_t* pOff;
  int nRle, nPal, nOff;
  ASSERT_TRUE(Enc.GetRle(pRle, nRle) && Enc.GetPal(pPal, nPal) && Enc.GetOff(pOff, nOff));
  // Exact-size copies, so that reading past any of them shows under the sanitizers.
  const std::vector<std::uint8_t> Rle(pRle, pRle + nRle);
  const std::vector<std::uint32_t> Off(pOff, pOff + nOff);
  std::vector<std::uint32_t> Pal;
  for (int i = 0; i < nPal; ++i) Pal.push_back(zt::test::Word(pPal[i]));

  // The caller passes nH no larger than the sprite height; beyond it there are no row offsets.
  // nH stays unlimited where the clip leaves no more rows than the sprite has.
  std::vector<Geometry_t> Cases;
  for (const Geometry_t& G : Geometries()) {
    const zt::test::Span_t S = zt::test::Covered(kDstW, kDstH, G.x, G.y, G.nW, G.nH, G.Clip);
    if (G.nH <= h || S.Empty() || S.y1 - G.y <= h) Cases.push_back(G);
  }
  CompareAll<std::uint32_t>(
      Cases, 0xeeeeeeeeu, 0xddddddddu,
      [&](std::uint32_t* pDst, const Geometry_t& G) {
        zt::ras::Rle8Blt(Rle.data(), Pal.data(), Off.data(), w, h, G.nW, G.nH, pDst, kDstW, kDstH,
                         G.x, G.y, G.Clip.x0, G.Clip.y0, G.Clip.x1, G.Clip.y1);
      },
      [&](std::vector<std::uint32_t>& Dst, const Geometry_t& G) {
        zt::test::ReferenceSprite(Img, w, h, G.nW, G.nH, Dst, kDstW, kDstH, G.x, G.y, G.Clip);
      });
}

struct ShapeCase_t {
  int a, b, c, d;  // line: x0, y0, x1, y1; circle: centre x, centre y, radius (d unused)
  int nDstW, nDstH;
};

// Lines and circles at or reaching the ends of the int range, and buffers given a size of the
// wrong sign: nothing may be drawn, and nothing may wrap on the way to that answer.
TEST(ExtremeClipping, ShapesNearTheEndsOfTheIntRangeDrawNothing) {
  const ShapeCase_t aLines[] = {
      {kMin, 0, 0, 0, kDstW, kDstH}, {0, 0, kMax, 0, kDstW, kDstH}, {0, kMin, 0, kMax, kDstW, kDstH},
      {kMax, kMax, kMin, kMin, kDstW, kDstH}, {0, 0, 1, 1, kMin, kMin}, {0, 0, 0, 0, kMin, kDstH},
  };
  const ShapeCase_t aCircles[] = {
      {3, 2, kMin, 0, kDstW, kDstH},     {3, 2, kMin + 1, 0, kDstW, kDstH},
      {3, 2, -1, 0, kDstW, kDstH},       {3, 2, kMax, 0, kDstW, kDstH},
      {kMax, kMax, 1, 0, kDstW, kDstH},  {kMin, kMin, kMin, 0, kDstW, kDstH},
      {kMax, kMax, kMin, 0, kDstW, kDstH}, {0, 0, kMin, 0, kMin, kMin},
      {kMax, 2, kMax, 0, kMax, kDstH},   {2, 2, 1, 0, kMin, kMax},
  };
  const std::vector<std::uint32_t> Block(kGuard + kDstW * kDstH + kGuard, 0xdddddddd);
  auto Check = [&](const ShapeCase_t& C, bool bLine) {
    std::vector<std::uint32_t> Got = Block;
    {
      zt::test::CheckRecorder_t Rec;  // sizes of the wrong sign are reported
      if (bLine)
        zt::ras::DrawLine(C.a, C.b, C.c, C.d, 0x12345678u, Got.data() + kGuard, C.nDstW, C.nDstH);
      else
        zt::ras::DrawCircle(C.a, C.b, C.c, 0x12345678u, Got.data() + kGuard, C.nDstW, C.nDstH);
      EXPECT_EQ(Rec.Texts().size(), C.nDstW > 0 && C.nDstH > 0 ? 0u : 1u);
    }
    EXPECT_EQ(Got, Block) << (bLine ? "line " : "circle ") << C.a << ", " << C.b << ", " << C.c
                          << ", " << C.d << " in " << C.nDstW << " x " << C.nDstH;
  };
  for (const ShapeCase_t& C : aLines) Check(C, true);
  for (const ShapeCase_t& C : aCircles) Check(C, false);
}

}  // namespace
