// SPDX-License-Identifier: Zlib
// The X11 presentation's conversion and scaling: red, green and blue land in the display's
// channels at any depth (16, 24 packed, 32, 10-bit channels), and the client shows source
// column x * surfW / clW (rows likewise).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "rap/detail/ztsurfcl_x11.h"

using zt::rap::SurfCl_t;
using zt::rap::surfcl::x11::Blitter_t;
using zt::rap::surfcl::x11::PxFormat_t;
using Px_t = SurfCl_t::PxFmt8888_t;

bool zt::rap::SetupWinApp(zt::rap::WinApp_t&, zt::rap::WinApp_t::Cfg_t&) { return false; }

namespace {

const PxFormat_t kBgrx = {32, 0xFF0000u, 0xFF00u, 0xFFu};

// A 4 x 2 surface with distinct pixels.
std::vector<Px_t> Source() {
  std::vector<Px_t> v;
  for (int i = 0; i < 8; ++i)
    v.push_back({static_cast<uint8_t>(10 + i), static_cast<uint8_t>(100 + i),
                 static_cast<uint8_t>(200 + i), 0x77});
  return v;
}

std::vector<uint32_t> Blit32(const PxFormat_t& Fmt, int nClW, int nClH) {
  Blitter_t Blitter;
  EXPECT_TRUE(Blitter.SetFormat(Fmt));
  Blitter.SetSizes(4, 2, nClW, nClH);
  const std::vector<Px_t> vSrc = Source();
  std::vector<uint32_t> vDst(static_cast<size_t>(nClW * nClH + 1), 0xDEADBEEFu);
  Blitter.Blit(vSrc.data(), reinterpret_cast<uint8_t*>(vDst.data()), nClW * 4);
  EXPECT_EQ(vDst.back(), 0xDEADBEEFu);  // nothing past the image
  vDst.pop_back();
  return vDst;
}

uint32_t Bgrx(int i) { return static_cast<uint32_t>((10 + i) << 16 | (100 + i) << 8 | (200 + i)); }

}  // namespace

TEST(BlitX11, OneToOneIntoTheCommonFormat) {
  std::vector<uint32_t> vExp;
  for (int i = 0; i < 8; ++i) vExp.push_back(Bgrx(i));
  EXPECT_EQ(Blit32(kBgrx, 4, 2), vExp);
}

TEST(BlitX11, StretchedAndShrunkByNearestNeighbour) {
  // 8 x 4: every source pixel twice across, every row twice down.
  std::vector<uint32_t> vExp;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) vExp.push_back(Bgrx((y / 2) * 4 + x / 2));
  EXPECT_EQ(Blit32(kBgrx, 8, 4), vExp);
  // 2 x 1: columns 0 and 2 of row 0.
  EXPECT_EQ(Blit32(kBgrx, 2, 1), (std::vector<uint32_t>{Bgrx(0), Bgrx(2)}));
  // 3 x 3: columns 0, 1, 2 (x * 4 / 3), rows 0, 0, 1.
  EXPECT_EQ(Blit32(kBgrx, 3, 3), (std::vector<uint32_t>{Bgrx(0), Bgrx(1), Bgrx(2), Bgrx(0),
                                                        Bgrx(1), Bgrx(2), Bgrx(4), Bgrx(5),
                                                        Bgrx(6)}));
}

TEST(BlitX11, OtherChannelOrdersAndSixteenBits) {
  // Red in the low byte (as the surface itself), fourth byte not carried over.
  const std::vector<uint32_t> vRgbx = Blit32({32, 0xFFu, 0xFF00u, 0xFF0000u}, 1, 1);
  EXPECT_EQ(vRgbx, (std::vector<uint32_t>{200u << 16 | 100u << 8 | 10u}));
  // 5-6-5: the top bits of each channel.
  Blitter_t Blitter;
  ASSERT_TRUE(Blitter.SetFormat({16, 0xF800u, 0x07E0u, 0x001Fu}));
  Blitter.SetSizes(4, 2, 2, 1);
  const std::vector<Px_t> vSrc = Source();
  uint16_t auDst[2] = {};
  Blitter.Blit(vSrc.data(), reinterpret_cast<uint8_t*>(auDst), 4);
  auto Rgb565 = [](int r, int g, int b) { return static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | b >> 3); };
  EXPECT_EQ(auDst[0], Rgb565(10, 100, 200));
  EXPECT_EQ(auDst[1], Rgb565(12, 102, 202));
}

TEST(BlitX11, TenBitChannelsAndPackedTwentyFourBits) {
  // Depth 30: 8-bit values widened with their top bits, so 255 fills a channel.
  const std::vector<uint32_t> v30 = Blit32({32, 0x3FF00000u, 0xFFC00u, 0x3FFu}, 1, 1);
  auto Ten = [](uint32_t v) { return v << 2 | v >> 6; };
  EXPECT_EQ(v30, (std::vector<uint32_t>{Ten(10) << 20 | Ten(100) << 10 | Ten(200)}));
  EXPECT_EQ(Ten(255), 0x3FFu);
  EXPECT_EQ(Ten(0), 0u);
  // The same with blue on top (the other order servers use).
  EXPECT_EQ(Blit32({32, 0x3FFu, 0xFFC00u, 0x3FF00000u}, 1, 1),
            (std::vector<uint32_t>{Ten(200) << 20 | Ten(100) << 10 | Ten(10)}));
  // Three bytes a pixel, lowest first; rows padded by the pitch; shrunk to columns 0 and 2.
  Blitter_t Blitter;
  ASSERT_TRUE(Blitter.SetFormat({24, 0xFF0000u, 0xFF00u, 0xFFu}));
  Blitter.SetSizes(4, 2, 2, 2);
  const std::vector<Px_t> vSrc = Source();
  std::vector<uint8_t> vDst(2 * 8 + 1, 0xEE);
  Blitter.Blit(vSrc.data(), vDst.data(), 8);
  EXPECT_EQ(vDst, (std::vector<uint8_t>{200, 100, 10, 202, 102, 12, 0xEE, 0xEE,  //
                                        204, 104, 14, 206, 106, 16, 0xEE, 0xEE, 0xEE}));
}

TEST(BlitX11, UnsupportedFormatsAreRefused) {
  Blitter_t Blitter;
  const PxFormat_t aBad[] = {
      {8, 0xE0u, 0x1Cu, 0x03u},                 // 8 bits per pixel
      {32, 0, 0xFF00u, 0xFFu},                  // no red
      {32, 0xF0F000u, 0xFF00u, 0xFFu},          // split mask
      {32, 0xFF0000u, 0xFFFF00u, 0xFFu},        // overlapping channels
      {16, 0xFF0000u, 0xFF00u, 0xFFu},          // red beyond the pixel
      {32, 0xFFFFE000u, 0x1F00u, 0xFFu},        // a 19-bit channel
      {12, 0xF00u, 0xF0u, 0xFu},                // no such pixel size
  };
  for (const PxFormat_t& Fmt : aBad) EXPECT_FALSE(Blitter.SetFormat(Fmt)) << Fmt.m_nBpp;
}
