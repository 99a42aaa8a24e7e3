// SPDX-License-Identifier: Zlib
// The surface client without a window: construction, resizing that keeps linear indices, the
// fill with its fourth byte, the size handler, the draw handler's early return and checks, and the
// 60-byte bitmap description.
#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "checkrec.h"
#include "rap/ztsurfcl.h"
#include "rap/detail/ztsurfcl_platform.h"

using zt::rap::SurfCl_t;
using zt::rap::WinApp_t;
using zt::test::CheckRecorder_t;
using Px_t = SurfCl_t::PxFmt8888_t;
using Texts_t = std::vector<std::string>;

// Every test in this file builds its surfaces directly and calls the handlers itself, so this
// definition has no window to set up and just returns false.
bool zt::rap::SetupWinApp(WinApp_t&, WinApp_t::Cfg_t&) { return false; }

namespace {

// The result is a copy, so it still holds the old pixels after the surface is resized or refilled.
// Both sides are widened before the multiplication, which keeps the product out of int arithmetic,
// and a null data pointer gives an empty vector even where one side is non-zero, as in 10 x 0.
std::vector<Px_t> Pixels(SurfCl_t& Surf) {
  const Px_t* pPx = Surf.GetData();
  const size_t n = static_cast<size_t>(Surf.GetSurfW()) * static_cast<size_t>(Surf.GetSurfH());
  return pPx ? std::vector<Px_t>(pPx, pPx + n) : std::vector<Px_t>();
}

bool Same(const Px_t& A, const Px_t& B) {
  return A.m_R == B.m_R && A.m_G == B.m_G && A.m_B == B.m_B && A.m_A == B.m_A;
}

// Pixel i gets {i, i >> 8, 7, 9}.
void Number(SurfCl_t& Surf) {
  // Index 300 gives {44, 1, 7, 9}. The pattern repeats after 65536 pixels, and an empty surface is
  // left alone because the loop does not run.
  Px_t* pPx = Surf.GetData();
  for (int i = 0; i < Surf.GetSurfW() * Surf.GetSurfH(); ++i)
    pPx[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8), 7, 9};
}

// Calls the size handler directly, as a window's size event would reach it.
void Size(SurfCl_t& Surf, int nClW, int nClH) {
  Surf.OnSizeEv(WinApp_t::SizeEv_t{nClW, nClH}, WinApp_t::Get());
}

}  // namespace

TEST(SurfCl, PixelIsRedGreenBlueFourthInMemoryOrder) {
  static_assert(sizeof(Px_t) == 4);
  EXPECT_EQ(offsetof(Px_t, m_R), 0u);
  EXPECT_EQ(offsetof(Px_t, m_G), 1u);
  EXPECT_EQ(offsetof(Px_t, m_B), 2u);
  EXPECT_EQ(offsetof(Px_t, m_A), 3u);
  const Px_t Px = {0x11, 0x22, 0x33, 0x44};
  uint32_t uWord = 0;
  std::memcpy(&uWord, &Px, 4);
  EXPECT_EQ(uWord, 0x44332211u);  // little-endian: red in the low byte
}

TEST(SurfCl, ConstructedSurfaceIsZeroAndSized) {
  SurfCl_t Surf(false, 512, 512);
  EXPECT_EQ(Surf.GetSurfW(), 512);
  EXPECT_EQ(Surf.GetSurfH(), 512);
  ASSERT_NE(Surf.GetData(), nullptr);
  const std::vector<Px_t> vPx = Pixels(Surf);
  ASSERT_EQ(vPx.size(), 262144u);
  for (const Px_t& Px : vPx) ASSERT_TRUE(Same(Px, {0, 0, 0, 0}));
}

TEST(SurfCl, NegativeOrZeroSizesGiveAnEmptySurface) {
  struct Case_t {
    int nW, nH;
    bool bReport;
    int nExpW, nExpH;
  };
  // One negative side empties both, so {-1, 10} ends as 0 x 0 with a report. Zero is a legal size:
  // {10, 0} keeps its width of 10 and reports nothing.
  const Case_t aCases[] = {
      {-1, 10, true, 0, 0}, {10, -1, true, 0, 0}, {0, 0, false, 0, 0}, {10, 0, false, 10, 0}};
  for (const Case_t& Case : aCases) {
    // The recorder has to exist before the surface, since the report comes from the constructor.
    CheckRecorder_t Rec;
    SurfCl_t Surf(false, Case.nW, Case.nH);
    EXPECT_EQ(Rec.Texts(), Case.bReport ? Texts_t{"0 && \"nSurfW >= 0 && nSurfH >= 0\" \"<return>\""}
                                        : Texts_t{})
        << Case.nW << "x" << Case.nH;
    EXPECT_EQ(Surf.GetSurfW(), Case.nExpW);
    EXPECT_EQ(Surf.GetSurfH(), Case.nExpH);
    EXPECT_EQ(Surf.GetData(), nullptr);
    // An empty surface draws nothing: no window is asked for, so nothing is reported.
    Rec.Clear();
    Surf.OnDrawEv(WinApp_t::DrawEv_t{}, WinApp_t::Get());
    EXPECT_TRUE(Rec.Texts().empty());
  }
}

TEST(SurfCl, FittingResizeKeepsLinearIndicesAndZeroesNewPixels) {
  SurfCl_t Surf(true, 4, 3);
  Number(Surf);
  const std::vector<Px_t> vOld = Pixels(Surf);
  // The old pixel at column 1, row 1 has index 5, so in rows of two it shows up at column 1, row
  // 2.
  Size(Surf, 2, 5);  // 10 of the 12 pixels stay, by index: not re-laid into the new rows
  EXPECT_EQ(Surf.GetSurfW(), 2);
  EXPECT_EQ(Surf.GetSurfH(), 5);
  std::vector<Px_t> vPx = Pixels(Surf);
  ASSERT_EQ(vPx.size(), 10u);
  for (size_t i = 0; i < vPx.size(); ++i) EXPECT_TRUE(Same(vPx[i], vOld[i])) << i;
  // Indices 10 and 11 were cut off by the smaller size before, so they come back as zero and not
  // with their old numbers.
  Size(Surf, 6, 4);
  vPx = Pixels(Surf);
  ASSERT_EQ(vPx.size(), 24u);
  for (size_t i = 0; i < vPx.size(); ++i)
    EXPECT_TRUE(Same(vPx[i], i < 10 ? vOld[i] : Px_t{0, 0, 0, 0})) << i;
  Size(Surf, 300, 200);
  EXPECT_EQ(Surf.GetSurfW(), 300);
  EXPECT_EQ(Surf.GetSurfH(), 200);
  EXPECT_EQ(Pixels(Surf).size(), 60000u);
  Size(Surf, 0, 0);  // minimised: no surface, nothing to draw
  EXPECT_EQ(Surf.GetData(), nullptr);
}

TEST(SurfCl, FixedSurfaceIgnoresClientSizeAndBadSizesAreReported) {
  SurfCl_t Surf(false, 512, 512);
  Number(Surf);
  const std::vector<Px_t> vOld = Pixels(Surf);
  Size(Surf, 1024, 768);
  EXPECT_EQ(Surf.GetSurfW(), 512);
  EXPECT_EQ(Surf.GetSurfH(), 512);
  const std::vector<Px_t> vPx = Pixels(Surf);
  // Bytes can be compared directly because a pixel is exactly four one-byte channels with no
  // padding.
  EXPECT_EQ(std::memcmp(vPx.data(), vOld.data(), vPx.size() * 4), 0);

  SurfCl_t Fit(true, 8, 8);
  CheckRecorder_t Rec;
  Size(Fit, -1, 5);
  Size(Fit, 5, -1);
  EXPECT_EQ(Rec.Texts(),
            (Texts_t{"0 && \"SizeEv.m_nClW >= 0 && SizeEv.m_nClH >= 0\" \"<return>\"",
                     "0 && \"SizeEv.m_nClW >= 0 && SizeEv.m_nClH >= 0\" \"<return>\""}));
  EXPECT_EQ(Fit.GetSurfW(), 8);
  EXPECT_EQ(Fit.GetSurfH(), 8);
}

// A size whose pixel count the address space cannot hold is the container's allocation failure,
// also where the count wraps in a 32-bit size (65536 x 65536 is 0 there, INT_MAX x INT_MAX is 1);
// the surface then keeps its size and pixels, and a failed construction leaks nothing.
TEST(SurfCl, SizeTooLargeForMemoryFailsAndKeepsTheSurface) {
  std::vector<std::pair<int, int>> vSizes = {{INT_MAX, INT_MAX}};
  // With a 32-bit size, 65537 x 65536 wraps to 65536 pixels, which would look like a modest
  // request. 46341 x 46341 is 2147488281: it does not wrap as a pixel count, but it is past
  // INT_MAX and four bytes for each pixel no longer fit.
  if (sizeof(size_t) == 4) {
    for (const std::pair<int, int>& Size : {std::pair<int, int>{65536, 65536}, {65537, 65536},
                                            {INT_MAX, 3}, {46341, 46341}})
      vSizes.push_back(Size);
  }
  for (const std::pair<int, int>& Case : vSizes) {
    EXPECT_ANY_THROW(SurfCl_t(false, Case.first, Case.second)) << Case.first << "x" << Case.second;
    SurfCl_t Fit(true, 4, 3);
    Number(Fit);
    const std::vector<Px_t> vOld = Pixels(Fit);
    // The exception passes out through the size handler, so the width and height may change only
    // once the storage has been obtained; otherwise they would describe pixels that do not exist.
    EXPECT_ANY_THROW(Size(Fit, Case.first, Case.second)) << Case.first << "x" << Case.second;
    EXPECT_EQ(Fit.GetSurfW(), 4);
    EXPECT_EQ(Fit.GetSurfH(), 3);
    const std::vector<Px_t> vPx = Pixels(Fit);
    ASSERT_EQ(vPx.size(), vOld.size());
    EXPECT_EQ(std::memcmp(vPx.data(), vOld.data(), vPx.size() * 4), 0);
  }
}

TEST(SurfCl, FillSetsTheFourthByteToZeroOrTheGrey) {
  struct Case_t {
    Px_t Clr, Expected;
  };
  // The caller's fourth byte is ignored: 99 becomes 0. It takes the common value only when all
  // three channels agree, so {128, 128, 128, 7} ends in 128, while {5, 5, 6, 1} ends in 0 although
  // two channels match.
  const Case_t aCases[] = {
      {{10, 20, 30, 99}, {10, 20, 30, 0}},
      {{128, 128, 128, 7}, {128, 128, 128, 128}},
      {{0, 0, 0, 255}, {0, 0, 0, 0}},
      {{255, 255, 255, 0}, {255, 255, 255, 255}},
      {{5, 5, 6, 1}, {5, 5, 6, 0}},
  };
  SurfCl_t Surf(false, 7, 3);
  for (const Case_t& Case : aCases) {
    // Numbering again puts 9 in each fourth byte, which no expected colour has, so a pixel the
    // fill missed cannot pass with the previous case's colour.
    Number(Surf);
    Surf.Fill(Case.Clr);
    for (const Px_t& Px : Pixels(Surf)) ASSERT_TRUE(Same(Px, Case.Expected)) << int(Case.Clr.m_R);
  }
}

TEST(SurfCl, FillOnAnEmptySurfaceReportsAndWritesNothing) {
  SurfCl_t Surf(false, 0, 4);
  CheckRecorder_t Rec;
  // One colour with differing channels and one grey, so that both kinds of fill are seen to check
  // for an empty surface first.
  Surf.Fill({1, 2, 3, 4});
  Surf.Fill({9, 9, 9, 9});
  EXPECT_EQ(Rec.Texts(), (Texts_t{"!m_Data.empty()", "!m_Data.empty()"}));
}

TEST(SurfCl, DrawWithoutAWindowReportsAndDrawsNothing) {
  // The surface must have pixels here, because an empty one returns before the window is asked
  // for.
  SurfCl_t Surf(false, 4, 4);
  CheckRecorder_t Rec;
  Surf.OnDrawEv(WinApp_t::DrawEv_t{}, WinApp_t::Get());
  EXPECT_EQ(Rec.Texts(), (Texts_t{"0 && \"IsValid()\" \"<returns:>\" \"0\"", "hWnd"}));
}

TEST(SurfCl, BitmapDescriptionIsTheSixtyBytesOfATopDownBitfieldSurface) {
  struct Case_t {
    int nW, nH;
    std::vector<uint8_t> vHead;  // the first 20 bytes; the rest is fixed
  };
  // Numbers are stored low byte first: 512 is 00 02 00 00. The height is negated, which marks the
  // rows as top-down, so 512 becomes 00 FE FF FF and 2 becomes FE FF FF FF. After it come 1 plane,
  // 32 bits per pixel and compression 3, which means that channel masks follow the 40-byte header.
  const Case_t aCases[] = {
      {512, 512, {40, 0, 0, 0, 0x00, 0x02, 0, 0, 0x00, 0xFE, 0xFF, 0xFF, 1, 0, 32, 0, 3, 0, 0, 0}},
      {3, 2, {40, 0, 0, 0, 3, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 1, 0, 32, 0, 3, 0, 0, 0}},
  };
  for (const Case_t& Case : aCases) {
    uint8_t abInfo[zt::rap::surfcl::kBmpInfoLen + 4];
    std::memset(abInfo, 0xCC, sizeof abInfo);
    zt::rap::surfcl::DescribeSurface(abInfo, Case.nW, Case.nH);
    std::vector<uint8_t> vExpected = Case.vHead;
    vExpected.resize(40, 0);  // size image, resolutions and colour counts: 0
    // The red, green and blue masks, four bytes each, select bytes 0, 1 and 2 of a pixel, matching
    // its memory order. They bring the length to 52, and eight zero bytes fill it up to 60.
    for (uint8_t b : {0xFF, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0xFF, 0}) vExpected.push_back(b);
    vExpected.resize(60, 0);
    for (int i = 0; i < 4; ++i) vExpected.push_back(0xCC);  // nothing written past 60 bytes
    EXPECT_EQ(std::vector<uint8_t>(abInfo, abInfo + sizeof abInfo), vExpected) << Case.nW;
  }
}
