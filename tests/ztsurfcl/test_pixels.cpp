// One 32-bit pixel type for the surface and the raster modules: a surface's pixels go to
// DrawLine, Rle8Blt and BmfFnt_t::DrawTxt without casts, with the same bytes as the word buffers.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "rap/ztsurfcl.h"
#include "ras/ztbmffnt.h"
#include "ras/ztdraw.h"
#include "ras/ztrle8blt.h"
#include "ras/ztrle8enc.h"

using zt::rap::SurfCl_t;
using zt::rap::WinApp_t;
using zt::ras::PxFmt8888_t;

// Draws with the raster modules straight into the memory of a surface and reads the pixels back
// through GetData; no window is involved. Compile-time checks first pin down that the modules
// share one pixel type. A line and an encoded sprite are then checked at single pixels, while text
// is drawn into both the surface and a word buffer with the same starting bytes, and the two are
// compared as a whole.
bool zt::rap::SetupWinApp(WinApp_t&, WinApp_t::Cfg_t&) { return false; }

static_assert(std::is_same_v<SurfCl_t::PxFmt8888_t, zt::ras::Rle8Enc_t::PxFmt8888_t>);
static_assert(std::is_same_v<SurfCl_t::PxFmt8888_t, PxFmt8888_t>);

namespace {

constexpr int kW = 40, kH = 16;

std::vector<std::uint8_t> Bytes(SurfCl_t& Surf) {
  // Reads a fixed 40 * 16 * 4 = 2560 bytes, so the surface passed in must be kW x kH.
  const auto* p = reinterpret_cast<const std::uint8_t*>(Surf.GetData());
  return std::vector<std::uint8_t>(p, p + kW * kH * 4);
}

bool Same(const PxFmt8888_t& A, const PxFmt8888_t& B) {
  return A.m_R == B.m_R && A.m_G == B.m_G && A.m_B == B.m_B && A.m_A == B.m_A;
}

TEST(SurfPixels, LineAndSpriteDrawIntoTheSurface) {
  SurfCl_t Surf(false, kW, kH);
  Surf.Fill({0, 0, 0, 0});
  const PxFmt8888_t Red = {255, 0, 0, 0};
  // Both end points belong to the line, so the last pixel is column 39, not 40.
  zt::ras::DrawLine(0, 0, kW - 1, 0, Red, Surf.GetData(), kW, kH);
  EXPECT_TRUE(Same(Surf.GetData()[0], Red));
  EXPECT_TRUE(Same(Surf.GetData()[kW - 1], Red));

  // A 2 x 2 sprite with one transparent pixel, encoded and drawn at (4, 4).
  const PxFmt8888_t aSprite[4] = {{1, 2, 3, 255}, {0, 0, 0, 0}, {4, 5, 6, 255}, {1, 2, 3, 255}};
  zt::ras::Rle8Enc_t Rle(aSprite, 2, 2);
  const std::uint8_t* pRle = nullptr;
  const PxFmt8888_t* pPal = nullptr;
  const std::uint32_t* pOff = nullptr;
  int nRle = 0, nPal = 0, nOff = 0;
  ASSERT_TRUE(Rle.GetRle(pRle, nRle) && Rle.GetPal(pPal, nPal) && Rle.GetOff(pOff, nOff));
  zt::ras::Rle8Blt(pRle, pPal, pOff, 2, 2, 2, 2, Surf.GetData(), kW, kH, 4, 4, 0, 0, -1, -1);
  const PxFmt8888_t* p = Surf.GetData();
  // Pixel (x, y) lies at y * kW + x: (4, 4) is index 164, and the sprite's second row starts at
  // 204.
  EXPECT_TRUE(Same(p[4 * kW + 4], aSprite[0]));
  EXPECT_TRUE(Same(p[4 * kW + 5], PxFmt8888_t{0, 0, 0, 0}));  // transparent: untouched
  EXPECT_TRUE(Same(p[5 * kW + 4], aSprite[2]));
  EXPECT_TRUE(Same(p[5 * kW + 5], aSprite[3]));
}

TEST(SurfPixels, TextIntoTheSurfaceMatchesTheWordBuffer) {
  zt::ras::BmfFnt_t Fnt(ZT_DEMO_BMF_DIR "/bringn12.bmf");
  ASSERT_TRUE(Fnt.IsValid());
  SurfCl_t Surf(false, kW, kH);
  Surf.Fill({9, 9, 9, 9});
  std::vector<std::uint32_t> Words(kW * kH);
  // Starts the word buffer from the filled surface, so that pixels the text leaves alone are equal
  // on both sides as well.
  std::memcpy(Words.data(), Surf.GetData(), Words.size() * 4);
  const std::vector<std::uint8_t> Before = Bytes(Surf);

  Fnt.DrawTxt(1, 1, "Ab9", Surf.GetData(), kW, kH, 0, 0, -1, -1);
  Fnt.DrawTxt(1, 1, "Ab9", Words.data(), kW, kH, 0, 0, -1, -1);
  const std::vector<std::uint8_t> After = Bytes(Surf);
  // Without this, text that drew nothing into either buffer would pass the comparison below.
  EXPECT_NE(After, Before);
  EXPECT_EQ(0, std::memcmp(After.data(), Words.data(), After.size()));
}

}  // namespace
