#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "checkrec.h"
#include "ras/ztrle8blt.h"

namespace {

using zt::ras::Rle8Blt;
using Img_t = std::array<std::uint32_t, 9>;

// The 3 x 3 sprite of the demonstration program; its palette entries are drawn as 100, 101, 102
// so that an untouched (zero) pixel shows as 0.
const std::uint8_t kRle[] = {2, 3, 0, 2, 7, 1, 2, 1, 5, 0, 0, 2};
const std::uint32_t kPal[] = {100, 101, 102};
const std::uint32_t kOff[] = {0, 4, 8};

Img_t Draw(int x, int y, int nClipX0 = 0, int nClipY0 = 0, int nClipX1 = -1, int nClipY1 = -1) {
  Img_t Dst{};
  Rle8Blt(kRle, kPal, kOff, 3, 3, 3, 3, Dst.data(), 3, 3, x, y, nClipX0, nClipY0, nClipX1, nClipY1);
  return Dst;
}

struct SpriteCase_t {
  const char* pszName;
  int x, y, nClipX0, nClipY0, nClipX1, nClipY1;
  Img_t Expected;
};

TEST(Rle8Blt, EdgeCases) {
  const SpriteCase_t aCases[] = {
      {"at (0, 0)", 0, 0, 0, 0, -1, -1, {0, 100, 0, 101, 102, 101, 100, 100, 0}},
      {"at (-1, -1)", -1, -1, 0, 0, -1, -1, {102, 101, 0, 100, 0, 0, 0, 0, 0}},
      {"at (1, 1)", 1, 1, 0, 0, -1, -1, {0, 0, 0, 0, 0, 100, 0, 101, 102}},
      {"column 1 only", 0, 0, 1, 0, 2, 3, {0, 100, 0, 0, 102, 0, 0, 100, 0}},
      {"at (-2, 0)", -2, 0, 0, 0, -1, -1, {0, 0, 0, 101, 0, 0, 0, 0, 0}},
      {"at (2, 0)", 2, 0, 0, 0, -1, -1, {0, 0, 0, 0, 0, 101, 0, 0, 100}},
      {"at (3, 0)", 3, 0, 0, 0, -1, -1, {}},
      {"at (0, 3)", 0, 3, 0, 0, -1, -1, {}},
      {"at (-3, 0)", -3, 0, 0, 0, -1, -1, {}},
      {"at (0, -3)", 0, -3, 0, 0, -1, -1, {}},
      {"clip given as 3, 3", 0, 0, 0, 0, 3, 3, {0, 100, 0, 101, 102, 101, 100, 100, 0}},
      {"row 1 only", 0, 0, 0, 1, -1, 2, {0, 0, 0, 101, 102, 101, 0, 0, 0}},
      {"empty clip", 0, 0, 1, 1, 1, 3, {}},
      {"cut inside an opaque run", -1, 0, 0, 1, 1, 2, {0, 0, 0, 102, 0, 0, 0, 0, 0}},
  };
  for (const SpriteCase_t& C : aCases)
    EXPECT_EQ(Draw(C.x, C.y, C.nClipX0, C.nClipY0, C.nClipX1, C.nClipY1), C.Expected) << C.pszName;
}

TEST(Rle8Blt, ClipRectanglePastTheDestinationIsCutToIt) {
  // The 3 x 3 destination between guard pixels (value 50) inside one array.
  const SpriteCase_t aCases[] = {
      {"clip wider and taller", 0, 0, 0, 0, 5, 5, {0, 100, 0, 101, 102, 101, 100, 100, 0}},
      {"at (1, 1), clip to (9, 9)", 1, 1, 0, 0, 9, 9, {0, 0, 0, 0, 0, 100, 0, 101, 102}},
      {"at (-1, -1), clip from (-4, -4)", -1, -1, -4, -4, -1, -1, {102, 101, 0, 100, 0, 0, 0, 0, 0}},
      {"clip right of the destination", 0, 0, 3, 0, 6, -1, {}},
      {"clip below the destination", 0, 0, 0, 3, -1, 6, {}},
  };
  for (const SpriteCase_t& C : aCases) {
    std::array<std::uint32_t, 4 + 9 + 4> Block;
    Block.fill(50);
    std::fill(Block.begin() + 4, Block.end() - 4, 0);
    Rle8Blt(kRle, kPal, kOff, 3, 3, 3, 3, Block.data() + 4, 3, 3, C.x, C.y, C.nClipX0, C.nClipY0,
            C.nClipX1, C.nClipY1);
    Img_t Dst;
    std::copy(Block.begin() + 4, Block.end() - 4, Dst.begin());
    EXPECT_EQ(Dst, C.Expected) << C.pszName;
    for (int i : {0, 1, 2, 3, 13, 14, 15, 16}) EXPECT_EQ(Block[i], 50u) << C.pszName << ": guard " << i;
  }
}

TEST(Rle8Blt, TransparentRunsKeepTheDestination) {
  Img_t Dst;
  Dst.fill(7);
  Rle8Blt(kRle, kPal, kOff, 3, 3, 3, 3, Dst.data(), 3, 3, 0, 0, 0, 0, -1, -1);
  EXPECT_EQ(Dst, (Img_t{7, 100, 7, 101, 102, 101, 100, 100, 7}));
}

TEST(Rle8Blt, RegionWiderThanTheSpriteStaysInsideTheRow) {
  // nW larger than nSrcW with the sprite wholly left of the clip: nothing to draw, and the left
  // cut must not walk on into the next row.
  const std::vector<std::uint8_t> Rle = {7, 1, 1, 1};  // one row, three opaque pixels
  const std::uint32_t aOff[] = {0};
  std::array<std::uint32_t, 4> Dst{};
  Rle8Blt(Rle.data(), kPal, aOff, 3, 1, 10, 1, Dst.data(), 4, 1, -5, 0, 0, 0, -1, -1);
  EXPECT_EQ(Dst, (std::array<std::uint32_t, 4>{}));
  Rle8Blt(Rle.data(), kPal, aOff, 3, 1, 10, 1, Dst.data(), 4, 1, -1, 0, 0, 0, -1, -1);
  EXPECT_EQ(Dst, (std::array<std::uint32_t, 4>{101, 101, 0, 0}));
}

TEST(Rle8Blt, NullArraysAreReportedAndNothingDrawn) {
  Img_t Dst{};
  {
    zt::test::CheckRecorder_t Rec;
    Rle8Blt<std::uint32_t>(nullptr, kPal, nullptr, 3, 3, 3, 3, Dst.data(), 3, 3, 0, 0, 0, 0, -1, -1);
    EXPECT_EQ(Rec.Texts(), (std::vector<std::string>{"pRle", "pOff"}));
  }
  {
    // A null palette is reported once an opaque pixel needs it (row 0 of the sprite, x = 1).
    zt::test::CheckRecorder_t Rec;
    Rle8Blt<std::uint32_t>(kRle, nullptr, kOff, 3, 3, 3, 3, Dst.data(), 3, 3, 0, 0, 0, 0, -1, -1);
    EXPECT_EQ(Rec.Texts(), (std::vector<std::string>{"pPal"}));
  }
  {
    zt::test::CheckRecorder_t Rec;
    Rle8Blt<std::uint32_t>(kRle, kPal, kOff, 3, 3, 3, 3, nullptr, 3, 3, 0, 0, 0, 0, -1, -1);
    EXPECT_EQ(Rec.Texts(), (std::vector<std::string>{"pDst"}));
  }
  EXPECT_EQ(Dst, Img_t{});
}

TEST(Rle8Blt, SpriteWithoutOpaquePixelsNeedsNoPalette) {
  // What the encoder gives for a wholly transparent 3 x 2 image: no palette, handed out as null.
  const std::uint8_t aRle[] = {6, 6};
  const std::uint32_t aOff[] = {0, 1};
  Img_t Dst;
  Dst.fill(7);
  Rle8Blt<std::uint32_t>(aRle, nullptr, aOff, 3, 2, 3, 2, Dst.data(), 3, 3, 0, 1, 0, 0, -1, -1);
  Img_t Same;
  Same.fill(7);
  EXPECT_EQ(Dst, Same);
}

TEST(Rle8Blt, ZeroCountReportedOnTheFirstRunOfEachDrawnRow) {
  // Rows that start with a control byte of count 0 (not made by the encoder).
  const std::uint8_t aRle[] = {0, 6, 1, 6};
  const std::uint32_t aOff[] = {0, 2};
  Img_t Dst{};
  zt::test::CheckRecorder_t Rec;
  Rle8Blt(aRle, kPal, aOff, 3, 2, 3, 2, Dst.data(), 3, 3, 0, 0, 0, 0, -1, -1);
  EXPECT_EQ(Rec.Texts(), (std::vector<std::string>(2, "uN > 0")));
  EXPECT_EQ(Dst, Img_t{});
}

}  // namespace
