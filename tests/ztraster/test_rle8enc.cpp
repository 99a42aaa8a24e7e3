// SPDX-License-Identifier: Zlib
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "checkrec.h"
#include "ras/ztrle8enc.h"
#include "rasref.h"

namespace {

using zt::ras::Rle8Enc_t;
using Px_t = Rle8Enc_t::PxFmt8888_t;
using Bytes_t = std::vector<int>;

// Alpha alone decides the kind of a pixel: kT, with alpha 0, is transparent, while kBlue and
// kGreen at alpha 128 count as opaque just like kRed at 255.
const Px_t kT = {0, 0, 0, 0};
const Px_t kBlue = {0, 0, 255, 128};
const Px_t kGreen = {0, 255, 0, 128};
const Px_t kRed = {255, 0, 0, 255};

// Copies the stream into ints so that tests can compare it with a plain braced list and a mismatch
// prints as numbers. If GetRle fails, p stays null and n stays 0, so the caller gets an empty list
// along with the failed expectation.
Bytes_t Stream(const Rle8Enc_t& Enc) {
  const std::uint8_t* p = nullptr;
  int n = 0;
  EXPECT_TRUE(Enc.GetRle(p, n));
  return Bytes_t(p, p + n);
}

// Packs each palette entry into one 32-bit word, alpha included, so that whole palettes can be
// compared in order.
std::vector<std::uint32_t> Palette(const Rle8Enc_t& Enc) {
  const Px_t* p = nullptr;
  int n = 0;
  EXPECT_TRUE(Enc.GetPal(p, n));
  std::vector<std::uint32_t> v;
  for (int i = 0; i < n; ++i) v.push_back(zt::test::Word(p[i]));
  return v;
}

TEST(Rle8Enc, TheDemonstrationImage) {
  const Px_t aIn[9] = {kT, kBlue, kT, kGreen, kRed, kGreen, kBlue, kBlue, kT};
  const Rle8Enc_t Enc(aIn, 3, 3);
  ASSERT_TRUE(Enc.IsValid());
  int nW = 0, nH = 0;
  EXPECT_TRUE(Enc.GetSize(nW, nH));
  EXPECT_EQ(nW, 3);
  EXPECT_EQ(nH, 3);
  // A control byte is count * 2, plus 1 for an opaque run, which is followed by one palette index
  // per pixel. Row 0 gives 2 (one transparent), 3 0 (one opaque, index 0), 2; row 1 gives 7 1 2 1;
  // row 2 gives 5 0 0 2. Each row takes 4 bytes, hence the offsets 0, 4, 8 below.
  EXPECT_EQ(Stream(Enc), (Bytes_t{2, 3, 0, 2, 7, 1, 2, 1, 5, 0, 0, 2}));
  // Indices are handed out in the order in which colours first appear, row by row.
  EXPECT_EQ(Palette(Enc), (std::vector<std::uint32_t>{zt::test::Word(kBlue), zt::test::Word(kGreen),
                                                      zt::test::Word(kRed)}));
  const std::uint32_t* pOff = nullptr;
  int nOff = 0;
  EXPECT_TRUE(Enc.GetOff(pOff, nOff));
  EXPECT_EQ(std::vector<std::uint32_t>(pOff, pOff + nOff), (std::vector<std::uint32_t>{0, 4, 8}));
}

// A row of n pixels of one kind gives these runs.
Bytes_t Runs(int nOpaque, int n) {
  Bytes_t v;
  while (n > 0) {
    // The count has seven bits of the control byte, so a longer run is split: 300 becomes 127,
    // 127, 46.
    const int c = n > 127 ? 127 : n;
    v.push_back(c << 1 | nOpaque);
    // The indices are all 0, so for opaque runs this holds only where the row has a single opaque
    // colour.
    if (nOpaque) v.insert(v.end(), c, 0);
    n -= c;
  }
  return v;
}

struct RowCase_t {
  const char* pszName;
  std::vector<Px_t> Row;
  Bytes_t Expected;
};

TEST(Rle8Enc, RowCases) {
  auto Repeat = [](const Px_t& Px, int n) { return std::vector<Px_t>(n, Px); };
  const RowCase_t aCases[] = {
      {"one opaque pixel", {kRed}, {3, 0}},
      {"one transparent pixel", {kT}, {2}},
      {"127 opaque", Repeat(kRed, 127), Runs(1, 127)},
      {"128 opaque: 127 then 1", Repeat(kRed, 128), Runs(1, 128)},
      {"300 opaque: 127, 127, 46", Repeat(kRed, 300), Runs(1, 300)},
      {"127 transparent", Repeat(kT, 127), {254}},
      {"128 transparent: 127 then 1", Repeat(kT, 128), {254, 2}},
      {"255 transparent", Repeat(kT, 255), {254, 254, 2}},
      {"alternating", {kRed, kT, kRed, kT}, {3, 0, 2, 3, 0, 2}},
      {"transparent pixels keep their colour out of the palette",
       {{9, 9, 9, 0}, kGreen, {7, 7, 7, 0}}, {2, 3, 0, 2}},
  };
  // Checks the helper itself, since the long opaque cases take their expected bytes from it: three
  // control bytes and 300 indices.
  EXPECT_EQ(Runs(1, 300).size(), 3u + 300u);
  for (const RowCase_t& C : aCases) {
    const Rle8Enc_t Enc(C.Row.data(), static_cast<int>(C.Row.size()), 1);
    ASSERT_TRUE(Enc.IsValid()) << C.pszName;
    EXPECT_EQ(Stream(Enc), C.Expected) << C.pszName;
    EXPECT_EQ(zt::test::CheckStream(Enc, C.Row, static_cast<int>(C.Row.size()), 1), "") << C.pszName;
  }
}

// The encoder finds kind changes 64 pixels at a time: changes on, beside and between those
// boundaries, and runs of 127 that end there, in both orders of the kinds.
TEST(Rle8Enc, KindChangesAroundTheWordBoundaries) {
  for (int w : {63, 64, 65, 127, 128, 129, 191, 192, 193, 300})
    for (int c : {1, 62, 63, 64, 65, 66, 127, 128, 129, 191, 192, w - 1})
      for (int nFirst : {0, 1}) {
        // Some changes in the list lie past the narrower widths, such as 64 in a row of 63;
        // skipping them leaves at least one pixel of each kind.
        if (c < 1 || c >= w) continue;
        std::vector<Px_t> Row(static_cast<std::size_t>(w), nFirst ? kRed : kT);
        for (int x = c; x < w; ++x) Row[x] = nFirst ? kT : kRed;
        Bytes_t Expected = Runs(nFirst, c);
        // The limit of 127 counts from the start of the run, not from the row or a 64-pixel
        // boundary. With w = 129, c = 1 and nFirst = 0, the row gives 2, then 255 with 127
        // indices, then 3 0.
        const Bytes_t Rest = Runs(1 - nFirst, w - c);
        Expected.insert(Expected.end(), Rest.begin(), Rest.end());
        const Rle8Enc_t Enc(Row.data(), w, 1);
        EXPECT_EQ(Stream(Enc), Expected) << "width " << w << ", change at " << c << ", first " << nFirst;
        // The same with a single pixel of the other kind at the change.
        Row[c - 1] = nFirst ? kT : kRed;
        // Swapping the kinds of pixels c - 1 and c turns one change into up to three, with runs
        // one pixel long on either side of c.
        Row[c] = nFirst ? kRed : kT;
        const Rle8Enc_t Enc2(Row.data(), w, 1);
        EXPECT_EQ(zt::test::CheckStream(Enc2, Row, w, 1), "") << "width " << w << ", pixel at " << c;
      }
}

TEST(Rle8Enc, OnePixelWideImageHasOneRunPerRow) {
  const Px_t aIn[4] = {kRed, kT, kT, kGreen};
  const Rle8Enc_t Enc(aIn, 1, 4);
  // Runs stop at the end of a row even when the next row continues the same kind: the two
  // transparent rows give 2, 2 and not 4, so that each row can be decoded from its own offset.
  EXPECT_EQ(Stream(Enc), (Bytes_t{3, 0, 2, 2, 3, 1}));
}

TEST(Rle8Enc, AlphaTellsColoursApart) {
  const Px_t aIn[3] = {{1, 2, 3, 4}, {1, 2, 3, 5}, {1, 2, 3, 4}};
  const Rle8Enc_t Enc(aIn, 3, 1);
  // The third pixel equals the first in all four channels and reuses index 0; the second differs
  // in alpha alone and gets index 1.
  EXPECT_EQ(Stream(Enc), (Bytes_t{7, 0, 1, 0}));
  EXPECT_EQ(Palette(Enc).size(), 2u);
}

// n distinct opaque colours, each pixel its own, plus a transparent pixel of a further colour.
std::vector<Px_t> Colours(int n) {
  std::vector<Px_t> v;
  // The index i is spread over two channels, so colours stay distinct past 255: i = 256 gives {0,
  // 1, 7, 255}.
  for (int i = 0; i < n; ++i) v.push_back({std::uint8_t(i), std::uint8_t(i >> 8), 7, 255});
  v.push_back({1, 2, 3, 0});
  return v;
}

TEST(Rle8Enc, TwoHundredFiftySixColoursFitThePalette) {
  const std::vector<Px_t> Img = Colours(256);
  const Rle8Enc_t Enc(Img.data(), 257, 1);
  ASSERT_TRUE(Enc.IsValid());
  // The row has 257 different pixels, but the last is transparent and takes no entry, so the
  // indices 0 to 255 just fit in a byte.
  EXPECT_EQ(Palette(Enc).size(), 256u);
  EXPECT_EQ(zt::test::CheckStream(Enc, Img, 257, 1), "");
}

TEST(Rle8Enc, MoreThan256ColoursLeaveAnInvalidObject) {
  // The 257th colour comes late, after many rows were encoded.
  std::vector<Px_t> Img = Colours(256);
  Img.back() = Img.front();  // a repeated colour: still 256
  std::vector<Px_t> Big;
  for (int y = 0; y < 20; ++y) Big.insert(Big.end(), Img.begin(), Img.end());
  Big.back() = {0, 1, 1, 1};
  {
    const Rle8Enc_t Enc(Big.data(), 257, 19);  // without the last row
    EXPECT_TRUE(Enc.IsValid());
  }
  // The last pixel has alpha 1, so it is opaque and needs a 257th entry. The 19-row image above
  // shows that nothing before it is at fault.
  const Rle8Enc_t Enc(Big.data(), 257, 20);
  EXPECT_FALSE(Enc.IsValid());
  zt::test::CheckRecorder_t Rec;
  // Recognisable starting values, so that a getter that writes before it checks validity is
  // caught. The pointers are only compared, not read through.
  int nW = -5, nH = -5, n = -5;
  const std::uint8_t* pRle = reinterpret_cast<const std::uint8_t*>(&n);
  const Px_t* pPal = &kRed;
  const std::uint32_t* pOff = reinterpret_cast<const std::uint32_t*>(&n);
  EXPECT_FALSE(Enc.GetSize(nW, nH));
  EXPECT_FALSE(Enc.GetRle(pRle, n));
  EXPECT_FALSE(Enc.GetPal(pPal, n));
  EXPECT_FALSE(Enc.GetOff(pOff, n));
  EXPECT_EQ(Rec.Texts(), (std::vector<std::string>(4, "0 && \"IsValid()\" \"<returns:>\" \"false\"")));
  // Outputs untouched.
  EXPECT_EQ(nW, -5);
  EXPECT_EQ(nH, -5);
  EXPECT_EQ(n, -5);
  EXPECT_EQ(pRle, reinterpret_cast<const std::uint8_t*>(&n));
  EXPECT_EQ(pPal, &kRed);
}

TEST(Rle8Enc, StreamLongerThanItsLimitLeavesAnInvalidObject) {
  // GetRle counts bytes in an int, so by default a stream may hold INT_MAX bytes; an image that
  // needs more (a 64-bit program's huge image) gives an invalid object. A smaller limit shows
  // the same without gigabytes. The demonstration image needs 12 bytes: 4 per row.
  static_assert(Rle8Enc_t::kMaxRle == INT_MAX, "every stream length fits GetRle's count");
  const Px_t aIn[9] = {kT, kBlue, kT, kGreen, kRed, kGreen, kBlue, kBlue, kT};
  const Bytes_t Full = {2, 3, 0, 2, 7, 1, 2, 1, 5, 0, 0, 2};
  // The limit is inclusive: 12 holds the whole stream and 11 is one byte short. At 8 and 4 the
  // overflow comes exactly at a row's start, and negative limits must not turn into huge unsigned
  // ones.
  struct Case_t {
    int nMaxRle;
    bool bValid;
  } const aCases[] = {{INT_MAX, true}, {13, true}, {12, true}, {11, false}, {8, false}, {4, false},
                      {1, false},      {0, false}, {-1, false}, {INT_MIN, false}};
  for (const Case_t& C : aCases) {
    const Rle8Enc_t Enc(aIn, 3, 3, C.nMaxRle);
    EXPECT_EQ(Enc.IsValid(), C.bValid) << C.nMaxRle;
    if (C.bValid) {
      EXPECT_EQ(Stream(Enc), Full) << C.nMaxRle;
      EXPECT_EQ(zt::test::CheckStream(Enc, std::vector<Px_t>(aIn, aIn + 9), 3, 3), "");
    } else {
      zt::test::CheckRecorder_t Rec;
      const Px_t* pPal = nullptr;
      int n = -5;
      EXPECT_FALSE(Enc.GetPal(pPal, n));
      EXPECT_EQ(n, -5);
      EXPECT_EQ(Rec.Texts().size(), 1u);
    }
  }
  // The limit counts the whole stream, not a row: one row of 4 bytes fits a limit of 4.
  const Rle8Enc_t Row(aIn, 3, 1, 4);
  EXPECT_EQ(Stream(Row), (Bytes_t{2, 3, 0, 2}));
}

TEST(Rle8Enc, NullSourceIsReportedAndInvalid) {
  zt::test::CheckRecorder_t Rec;
  const Rle8Enc_t Enc(nullptr, 3, 3);
  EXPECT_EQ(Rec.Texts(), (std::vector<std::string>{"0 && \"pSrc\" \"<return>\""}));
  // Drops the constructor's report, so the single text expected below also shows that IsValid
  // reports nothing itself.
  Rec.Clear();
  EXPECT_FALSE(Enc.IsValid());
  int nW = 0, nH = 0;
  EXPECT_FALSE(Enc.GetSize(nW, nH));
  EXPECT_EQ(Rec.Texts(), (std::vector<std::string>{"0 && \"IsValid()\" \"<returns:>\" \"false\""}));
}

TEST(Rle8Enc, EmptySizesAreInvalidWithoutAReport) {
  const Px_t aIn[1] = {kRed};
  // Zero and negative values are tried on each axis with the other positive, so neither check can
  // stand in for the other.
  for (const auto& [nW, nH] : {std::pair{0, 1}, std::pair{1, 0}, std::pair{-3, 2}, std::pair{2, -3}}) {
    const Rle8Enc_t Enc(aIn, nW, nH);
    EXPECT_FALSE(Enc.IsValid()) << nW << " x " << nH;
    zt::test::CheckRecorder_t Rec;
    const std::uint32_t* pOff = nullptr;
    int n = 0;
    EXPECT_FALSE(Enc.GetOff(pOff, n));
    EXPECT_EQ(Rec.Texts().size(), 1u);
  }
}

}  // namespace
