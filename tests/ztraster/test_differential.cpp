// SPDX-License-Identifier: Zlib
// Encoder and blitters against the plain per-pixel references of rasref.h, over random images,
// every position around the destination and a set of clip rectangles. Off-by-one faults of the
// clipping show up here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "ras/ztbitblt.h"
#include "ras/ztrle8blt.h"
#include "ras/ztrle8enc.h"
#include "rasref.h"

namespace {

using zt::ras::BitBlt;
using zt::ras::PxFmt888_t;
using zt::ras::Rle8Blt;
using zt::ras::Rle8Enc_t;
using zt::test::Clip_t;
using zt::test::Px8888_t;

constexpr int kGuard = 16;  // pixels before and after each destination that nothing may touch

class Rand_t {
 public:
  explicit Rand_t(unsigned uSeed) : m_Gen(uSeed) {}
  int operator()(int n) { return static_cast<int>(m_Gen() % static_cast<unsigned>(n)); }
  int Range(int a, int b) { return a + (*this)(b - a + 1); }  // a..b

 private:
  std::mt19937 m_Gen;
};

// A random image: runs of random length, a share of them transparent, colours from a small set
// with random non-zero alpha. Transparent pixels carry colour bytes too.
std::vector<Px8888_t> RandomImage(Rand_t& R, int w, int h) {
  const int nTranspPct = R(101);
  const int nMeanRun = R.Range(1, 12);
  const int nColours = R.Range(1, 12);
  std::vector<Px8888_t> Pal;
  for (int i = 0; i < nColours; ++i)
    Pal.push_back({std::uint8_t(R(256)), std::uint8_t(R(256)), std::uint8_t(R(256)),
                   std::uint8_t(R.Range(1, 255))});
  std::vector<Px8888_t> Img;
  while (static_cast<int>(Img.size()) < w * h) {
    const bool bTransp = R(100) < nTranspPct;
    for (int n = R.Range(1, 2 * nMeanRun); n > 0 && static_cast<int>(Img.size()) < w * h; --n) {
      Px8888_t Px = Pal[R(nColours)];
      if (bTransp) Px.m_A = 0;
      Img.push_back(Px);
    }
  }
  return Img;
}

std::vector<Clip_t> Clips(Rand_t& R, int nDstW, int nDstH) {
  std::vector<Clip_t> v = {{0, 0, -1, -1}, {0, 0, nDstW, nDstH}, {0, 0, -1, nDstH}};
  if (nDstW > 2 && nDstH > 2) v.push_back({1, 1, nDstW - 1, nDstH - 1});
  v.push_back({nDstW / 2, 0, nDstW / 2 + 1, -1});  // one column
  v.push_back({0, nDstH / 2, -1, nDstH / 2});      // no rows
  for (int i = 0; i < 2; ++i) {
    const int x0 = R(nDstW), y0 = R(nDstH);
    v.push_back({x0, y0, R.Range(x0, nDstW), R.Range(y0, nDstH)});
  }
  return v;
}

template <typename Px_T>
std::vector<Px_T> Background(Rand_t& R, int n) {
  std::vector<Px_T> v(static_cast<std::size_t>(n) + 2 * kGuard);
  auto* p = reinterpret_cast<unsigned char*>(v.data());
  for (std::size_t i = 0; i < v.size() * sizeof(Px_T); ++i) p[i] = static_cast<unsigned char>(R(256));
  return v;
}

// Positions from -w - 1 to the far side of the destination plus one; beyond a stride of a few
// pixels at the edges the middle of a wide range is sampled.
std::vector<int> Positions(int w, int nDstW) {
  std::vector<int> v;
  const int a = -w - 1, b = (w > nDstW ? w : nDstW) + 1;
  for (int x = a; x <= b; ++x) {
    const bool bNearEdge = x - a < 4 || b - x < 4 || (x >= -3 && x <= 3) ||
                           (x + w >= -3 && x + w <= 3) || (x >= nDstW - 3 && x <= nDstW + 3) ||
                           (x + w >= nDstW - 3 && x + w <= nDstW + 3);
    if (b - a < 40 || bNearEdge || x % 7 == 0) v.push_back(x);
  }
  return v;
}

// Draws with Draw(pDst, x, y, Clip) and with the reference Ref(Dst, x, y, Clip) on copies of one
// random background, for every clip rectangle and every position of a w x h region around the
// destination, and compares the whole buffers, guards included. Stops at the first difference.
template <typename Px_T, typename Draw_T, typename Ref_T>
bool CompareEverywhere(Rand_t& R, const std::string& strWhat, int w, int h, int nDstW, int nDstH,
                       Draw_T Draw, Ref_T Ref) {
  const std::vector<Px_T> Bg = Background<Px_T>(R, nDstW * nDstH);
  for (const Clip_t& C : Clips(R, nDstW, nDstH))
    for (int y : Positions(h, nDstH))
      for (int x : Positions(w, nDstW)) {
        std::vector<Px_T> Got = Bg, Want = Bg;
        Draw(Got.data() + kGuard, x, y, C);
        std::vector<Px_T> Dst(Bg.begin() + kGuard, Bg.end() - kGuard);
        Ref(Dst, x, y, C);
        std::copy(Dst.begin(), Dst.end(), Want.begin() + kGuard);
        if (std::memcmp(Got.data(), Want.data(), Got.size() * sizeof(Px_T)) != 0) {
          ADD_FAILURE() << strWhat << " at (" << x << ", " << y << ") into " << nDstW << " x "
                        << nDstH << ", clip (" << C.x0 << ", " << C.y0 << ", " << C.x1 << ", "
                        << C.y1 << ")";
          return false;
        }
      }
  return true;
}

struct Sprite_t {
  std::vector<Px8888_t> Img;
  int w, h;
};

// An encoder's arrays, the palette as 32-bit values. The stream is an exact-size copy, so that
// reading past it shows under the sanitizers.
struct Arrays_t {
  std::vector<std::uint8_t> Rle;
  std::vector<std::uint32_t> Pal, Off;
  explicit Arrays_t(const Rle8Enc_t& Enc) {
    const std::uint8_t* pRle;
    const Px8888_t* pPal;
    const std::uint32_t* pOff;
    int n;
    Enc.GetRle(pRle, n);
    Rle.assign(pRle, pRle + n);
    Enc.GetPal(pPal, n);
    for (int i = 0; i < n; ++i) Pal.push_back(zt::test::Word(pPal[i]));
    Enc.GetOff(pOff, n);
    Off.assign(pOff, pOff + n);
  }
};

// Encodes, checks the stream, then draws at every position with every clip against the
// reference. Returns false after the first difference (reported through gtest).
bool CheckSprite(Rand_t& R, const Sprite_t& S, int nDstW, int nDstH) {
  const Rle8Enc_t Enc(S.Img.data(), S.w, S.h);
  const std::string strRule = zt::test::CheckStream(Enc, S.Img, S.w, S.h);
  EXPECT_EQ(strRule, "") << S.w << " x " << S.h;
  if (!strRule.empty()) return false;
  const Arrays_t A(Enc);
  return CompareEverywhere<std::uint32_t>(
      R, "sprite " + std::to_string(S.w) + " x " + std::to_string(S.h), S.w, S.h, nDstW, nDstH,
      [&](std::uint32_t* pDst, int x, int y, const Clip_t& C) {
        Rle8Blt(A.Rle.data(), A.Pal.data(), A.Off.data(), S.w, S.h, S.w, S.h, pDst, nDstW, nDstH,
                x, y, C.x0, C.y0, C.x1, C.y1);
      },
      [&](std::vector<std::uint32_t>& Dst, int x, int y, const Clip_t& C) {
        zt::test::ReferenceSprite(S.Img, S.w, S.h, Dst, nDstW, nDstH, x, y, C);
      });
}

TEST(Rle8Differential, SmallSprites) {
  Rand_t R(1);
  for (int h = 1; h <= 9; ++h)
    for (int w = 1; w <= 9; ++w)
      for (int i = 0; i < 3; ++i) {
        const Sprite_t S{RandomImage(R, w, h), w, h};
        ASSERT_TRUE(CheckSprite(R, S, R.Range(1, 11), R.Range(1, 11)));
      }
}

TEST(Rle8Differential, RowsLongerThanOneRun) {
  Rand_t R(2);
  for (int w : {126, 127, 128, 129, 200, 254, 255, 256, 300})
    for (int i = 0; i < 3; ++i) {
      const int h = R.Range(1, 3);
      Sprite_t S{RandomImage(R, w, h), w, h};
      // Long runs of one kind, so that 127-pixel runs follow each other.
      if (i == 0)
        for (int x = 0; x < w; ++x) S.Img[x].m_A = 200;
      if (i == 1)
        for (int x = 0; x < w; ++x) S.Img[x].m_A = 0;
      ASSERT_TRUE(CheckSprite(R, S, w + R.Range(-20, 20), R.Range(1, 5)));
    }
}

// One opaque run of every length 1..127 after 0 or 9 and before 0, 1 or 9 transparent pixels
// (0: the run starts or ends its row), in a second row mirrored, so that the stream ends with
// either kind. The clip's right edge goes through every column, with and without a left edge
// inside the run, in a destination whose rows end right after the sprite, between guard pixels:
// a run's copy must write only inside the run and the clip, and read no index past the run (the
// stream and the palette are exact-size copies).
TEST(Rle8Differential, EveryRunLengthAgainstTheClipAndRowEnds) {
  constexpr std::uint32_t kGuard = 0x5a5a5a5au, kOld = 0x01010101u;
  constexpr int kPad = 16;
  std::vector<std::uint32_t> Block, Ref;
  for (int nLen = 1; nLen <= 127; ++nLen)
    for (int nBefore : {0, 9})
      for (int nAfter : {0, 1, 9}) {
        const int w = nBefore + nLen + nAfter;
        std::vector<Px8888_t> Img(2 * static_cast<std::size_t>(w), Px8888_t{0, 0, 0, 0});
        for (int x = nBefore; x < nBefore + nLen; ++x) {
          Img[static_cast<std::size_t>(x)] = {std::uint8_t(x), 1, 2, 255};
          Img[static_cast<std::size_t>(2 * w - 1 - x)] = {std::uint8_t(x), 3, 4, 255};
        }
        const Rle8Enc_t Enc(Img.data(), w, 2);
        ASSERT_EQ(zt::test::CheckStream(Enc, Img, w, 2), "") << nLen;
        const Arrays_t A(Enc);
        for (int nX : {0, 3}) {
          const int nDstW = nX + w;
          const std::size_t uPx = 2 * static_cast<std::size_t>(nDstW);
          for (int nX0 : {0, nX + nBefore + nLen / 2})
            for (int nX1 = nX; nX1 <= nDstW; ++nX1) {
              Block.assign(uPx + 2 * kPad, kGuard);
              std::fill(Block.begin() + kPad, Block.end() - kPad, kOld);
              Rle8Blt(A.Rle.data(), A.Pal.data(), A.Off.data(), w, 2, w, 2, Block.data() + kPad,
                      nDstW, 2, nX, 0, nX0, 0, nX1, -1);
              Ref.assign(uPx, kOld);
              zt::test::ReferenceSprite(Img, w, 2, Ref, nDstW, 2, nX, 0, {nX0, 0, nX1, -1});
              const bool bSame = std::equal(Ref.begin(), Ref.end(), Block.begin() + kPad);
              auto IsGuard = [](std::uint32_t u) { return u == kGuard; };
              const bool bGuards = std::all_of(Block.begin(), Block.begin() + kPad, IsGuard) &&
                                   std::all_of(Block.end() - kPad, Block.end(), IsGuard);
              ASSERT_TRUE(bSame && bGuards)
                  << "run of " << nLen << " after " << nBefore << ", before " << nAfter << ", at "
                  << nX << ", clip " << nX0 << " .. " << nX1 << (bSame ? ": guard written" : "");
            }
        }
      }
}

// Rows of their own run lengths, each row's mean taken from kMeans in turn: single pixels, short
// runs, runs around 127 pixels (split by the encoder) and whole rows of one kind.
std::vector<Px8888_t> RowsOfMixedRuns(Rand_t& R, int w, int h, std::vector<int> vMeans) {
  std::vector<Px8888_t> Img;
  for (int y = 0; y < h; ++y) {
    const int nMean = vMeans[static_cast<std::size_t>(y) % vMeans.size()];
    bool bOpaque = R(2) != 0;
    for (int x = 0; x < w; bOpaque = !bOpaque)
      for (int n = R.Range(1, 2 * nMean - 1); n > 0 && x < w; --n, ++x)
        Img.push_back({std::uint8_t(R(200)), 9, 7, std::uint8_t(bOpaque ? 255 : 0)});
  }
  return Img;
}

// A sprite cut on the left at every column, by its position and by the clip rectangle, with and
// without a cut on the right, through each way of walking the rows left of the edge; 140 rows,
// so that the blocks of rows walked together end inside the sprite and their last slots run
// alone.
TEST(Rle8Differential, LeftCutAtEveryColumnEachWalk) {
  using zt::ras::detail::CutWalk_e;
  Rand_t R(6);
  struct Case_t {
    int w, h;
    std::vector<int> vMeans;
  };
  const Case_t aCases[] = {
      {300, 140, {1, 2, 3, 8, 40, 130, 300}},  // rows of different run counts
      {260, 140, {1, 1, 2}},                   // many runs: blocks are chosen
      {200, 140, {150, 300}},                  // few runs, 127-pixel runs in a row: as drawn
      {64, 9, {1, 3}},                          // fewer rows than one block
  };
  for (const Case_t& Cs : aCases) {
    const Sprite_t S{RowsOfMixedRuns(R, Cs.w, Cs.h, Cs.vMeans), Cs.w, Cs.h};
    const Rle8Enc_t Enc(S.Img.data(), S.w, S.h);
    ASSERT_EQ(zt::test::CheckStream(Enc, S.Img, S.w, S.h), "");
    const Arrays_t A(Enc);
    const int nDstW = S.w, nDstH = S.h;
    const std::vector<std::uint32_t> Bg = Background<std::uint32_t>(R, nDstW * nDstH);
    for (int nCut = 0; nCut < S.w; ++nCut) {
      // By position (the sprite starts left of the destination) or by the clip's left edge;
      // every third cut also ends some columns short on the right.
      const bool bByClip = nCut % 2 != 0;
      const int x = bByClip ? 0 : -nCut;
      Clip_t C{bByClip ? nCut : 0, 0, -1, -1};
      if (nCut % 3 == 0) C.x1 = x + nCut + R.Range(1, S.w - nCut);
      std::vector<std::uint32_t> Want(Bg.begin() + kGuard, Bg.end() - kGuard);
      zt::test::ReferenceSprite(S.Img, S.w, S.h, Want, nDstW, nDstH, x, 0, C);
      Want.insert(Want.begin(), Bg.begin(), Bg.begin() + kGuard);
      Want.insert(Want.end(), Bg.end() - kGuard, Bg.end());
      for (CutWalk_e eWalk : {CutWalk_e::kChoose, CutWalk_e::kAsDrawn, CutWalk_e::kBlocks}) {
        std::vector<std::uint32_t> Got = Bg;
        zt::ras::detail::Rle8BltWalk(eWalk, A.Rle.data(), A.Pal.data(), A.Off.data(), S.w, S.h,
                                     S.w, S.h, Got.data() + kGuard, nDstW, nDstH, x, 0, C.x0, C.y0,
                                     C.x1, C.y1);
        ASSERT_TRUE(Got == Want) << S.w << " x " << S.h << " cut at " << nCut << ", clip right "
                                 << C.x1 << ", walk " << static_cast<int>(eWalk);
      }
    }
  }
}

// A cut more than 2^29 columns into the sprite, where the walk's pair counts no longer hold the
// pixels left of the edge. A row of transparent 127-pixel runs (so a run may follow one of its
// own kind), then an opaque run of 3 pixels, 2 transparent and 2 opaque, in a stream of exactly the
// size it needs.
TEST(Rle8Differential, LeftCutPastTwoToTheTwentyNinthColumns) {
  using zt::ras::detail::CutWalk_e;
  constexpr int k127 = (1 << 29) / 127 + 1;  // runs of 127 pixels: 127 * k127 > 2^29
  constexpr int nLead = 127 * k127;
  constexpr int w = nLead + 7, h = 1;
  const std::uint8_t aTail[] = {7, 0, 1, 2, 4, 5, 1, 2};
  std::vector<std::uint8_t> Rle(k127 + sizeof aTail, 254);
  std::copy(aTail, aTail + sizeof aTail, Rle.end() - sizeof aTail);
  const std::uint32_t aOff[h] = {0};
  const std::uint32_t aPal[3] = {100, 101, 102};
  constexpr int nDstW = 8;
  struct Case_t {
    int nCut;  // columns left of the destination
    std::uint32_t aWant[nDstW];
  };
  const Case_t aCases[] = {
      {nLead - 1, {0, 100, 101, 102, 0, 0, 101, 102}},  // inside the last 127-pixel run
      {nLead, {100, 101, 102, 0, 0, 101, 102, 0}},      // at the opaque run
      {nLead + 1, {101, 102, 0, 0, 101, 102, 0, 0}},    // inside it
      {nLead + 3, {0, 0, 101, 102, 0, 0, 0, 0}},        // at the transparent run after it
      {nLead + 6, {102, 0, 0, 0, 0, 0, 0, 0}},          // inside the last run
  };
  for (const Case_t& C : aCases)
    for (CutWalk_e eWalk : {CutWalk_e::kChoose, CutWalk_e::kAsDrawn, CutWalk_e::kBlocks}) {
      std::uint32_t aDst[nDstW] = {};
      zt::ras::detail::Rle8BltWalk(eWalk, Rle.data(), aPal, aOff, w, h, w, h, aDst, nDstW, h,
                                   -C.nCut, 0, 0, 0, -1, -1);
      ASSERT_TRUE(std::equal(C.aWant, C.aWant + nDstW, aDst))
          << "cut at " << C.nCut << ", walk " << static_cast<int>(eWalk);
    }
}

TEST(Rle8Differential, EncoderInvariantsOnLargerImages) {
  Rand_t R(3);
  for (int i = 0; i < 40; ++i) {
    const int w = R.Range(1, 700), h = R.Range(1, 12);
    const std::vector<Px8888_t> Img = RandomImage(R, w, h);
    const Rle8Enc_t Enc(Img.data(), w, h);
    ASSERT_EQ(zt::test::CheckStream(Enc, Img, w, h), "") << w << " x " << h;
  }
}

// BitBlt of a random region of a random source against the per-pixel copy.
bool CheckBlt(Rand_t& R, int nSrcW, int nSrcH, int nW, int nH, int nDstW, int nDstH) {
  const int nSrcX = R(nSrcW - nW + 1), nSrcY = R(nSrcH - nH + 1);
  std::vector<PxFmt888_t> Src(static_cast<std::size_t>(nSrcW) * nSrcH);
  for (PxFmt888_t& Px : Src)
    Px = {std::uint8_t(R(256)), std::uint8_t(R(256)), std::uint8_t(R(256))};
  return CompareEverywhere<PxFmt888_t>(
      R,
      "region " + std::to_string(nW) + " x " + std::to_string(nH) + " of " +
          std::to_string(nSrcW) + " x " + std::to_string(nSrcH),
      nW, nH, nDstW, nDstH,
      [&](PxFmt888_t* pDst, int x, int y, const Clip_t& C) {
        BitBlt(Src.data(), nSrcW, nSrcH, nSrcX, nSrcY, nW, nH, pDst, nDstW, nDstH, x, y, C.x0,
               C.y0, C.x1, C.y1);
      },
      [&](std::vector<PxFmt888_t>& Dst, int x, int y, const Clip_t& C) {
        zt::test::ReferenceBlt(Src, nSrcW, nSrcX, nSrcY, nW, nH, Dst, nDstW, nDstH, x, y, C);
      });
}

TEST(BitBltDifferential, SmallRegions) {
  Rand_t R(4);
  for (int nH = 1; nH <= 9; ++nH)
    for (int nW = 1; nW <= 9; ++nW)
      for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(CheckBlt(R, nW + R(3), nH + R(3), nW, nH, R.Range(1, 11), R.Range(1, 11)));
}

TEST(BitBltDifferential, RowLengthsAcrossTheCopySizes) {
  // Row lengths of 1 to 130 pixels (3 to 390 bytes) and around the end of the long-row copy
  // (4096 bytes), across every size class of the row copy.
  Rand_t R(5);
  std::vector<int> Widths;
  for (int nW = 1; nW <= 130; ++nW) Widths.push_back(nW);
  for (int nW : {1365, 1366}) Widths.push_back(nW);
  for (int nW : Widths) {
    const int nH = R.Range(1, 2);
    ASSERT_TRUE(CheckBlt(R, nW + R(4), nH + R(2), nW, nH, nW + R.Range(-3, 3) + 3, R.Range(1, 3)));
  }
}

}  // namespace
