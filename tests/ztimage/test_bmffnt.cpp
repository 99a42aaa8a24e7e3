// SPDX-License-Identifier: Zlib
// BmfFnt_t: loading (file and memory), the glyph table, drawing with its pen rules, the clip
// rectangle against an independent reference, and every kind of bad file.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "checkrec.h"
#include "imgtest.h"
#include "ras/ztbmffnt.h"

using zt::ras::BmfFnt_t;
using zt::test::CheckRecorder_t;
using zt::test::Bytes_t;
using zt::test::TempPath;
using zt::test::WriteFile;
using zt::test::WriteLargeFile;
using Texts_t = std::vector<std::string>;

namespace {

const char* const kTruncated = "0 && \"Truncated BMF file!\"";
const char* const kOutsidePalette = "0 && \"BMF glyph colour outside the palette!\"";

struct Glyph_t {
  std::uint8_t uId = 0, uW = 0, uH = 0;
  std::int8_t nX = 0, nY = 0;
  std::uint8_t uAdvance = 0;
  Bytes_t Px;  // uW * uH palette indices, top row first
};

// A BMF file image described field by field.
struct Bmf_t {
  std::uint32_t uId = 0x1AD5E6E1u;
  std::uint8_t uVersion = 17, uLineHeight = 10;
  std::int8_t nAddSpace = 0;
  std::vector<std::array<std::uint8_t, 3>> Pal = {{63, 63, 63}, {1, 2, 3}, {16, 32, 48}};
  std::string strInfo = "test font";
  std::vector<Glyph_t> Glyphs;
  int nCount = -1;  // glyph count field; -1: the number of glyphs

  Bytes_t Bytes() const {
    Bytes_t B = {static_cast<std::uint8_t>(uId), static_cast<std::uint8_t>(uId >> 8),
                 static_cast<std::uint8_t>(uId >> 16), static_cast<std::uint8_t>(uId >> 24),
                 uVersion, uLineHeight, 0, 0, static_cast<std::uint8_t>(nAddSpace), 0, 0, 0, 0, 0, 0, 0,
                 static_cast<std::uint8_t>(Pal.size())};
    for (const auto& Rgb : Pal) B.insert(B.end(), Rgb.begin(), Rgb.end());
    B.push_back(static_cast<std::uint8_t>(strInfo.size()));
    B.insert(B.end(), strInfo.begin(), strInfo.end());
    B.push_back(static_cast<std::uint8_t>(nCount < 0 ? Glyphs.size() : nCount));
    B.push_back(0);
    for (const Glyph_t& G : Glyphs) {
      B.insert(B.end(), {G.uId, G.uW, G.uH, static_cast<std::uint8_t>(G.nX),
                         static_cast<std::uint8_t>(G.nY), G.uAdvance});
      B.insert(B.end(), G.Px.begin(), G.Px.end());
    }
    return B;
  }
  // Offset of the first glyph record.
  std::size_t GlyphsAt() const { return 20 + 3 * Pal.size() + strInfo.size(); }
};

// A glyph with a recognisable pattern: pixel (k, j) is palette index (j * w + k) % 4, so every
// glyph has transparent holes and all three colours.
Glyph_t Patterned(std::uint8_t uId, std::uint8_t uW, std::uint8_t uH, std::int8_t nX,
                  std::int8_t nY, std::uint8_t uAdvance) {
  Glyph_t G{uId, uW, uH, nX, nY, uAdvance, {}};
  for (int i = 0; i < uW * uH; ++i) G.Px.push_back(static_cast<std::uint8_t>((i + uId) % 4));
  return G;
}

Bmf_t SampleFont() {
  Bmf_t F;
  F.Glyphs = {Patterned('A', 3, 4, 0, 1, 4),  Patterned('B', 5, 2, -1, -2, 5),
              Patterned('C', 1, 7, 2, 0, 3),  Patterned(200, 2, 2, 0, 0, 2),
              Patterned('\n', 0, 0, 0, 0, 0), Patterned(' ', 0, 0, 0, 0, 3),
              Patterned('D', 4, 4, 0, 0, 4)};
  return F;
}

std::uint32_t PxOf(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  const std::uint8_t aPx[4] = {r, g, b, a};
  std::uint32_t u;
  std::memcpy(&u, aPx, 4);
  return u;
}

// The reference: what DrawTxt must produce, computed from the description alone, pixel by
// pixel, with the clip rectangle (-1 ends) cut to the destination.
void RefDraw(const Bmf_t& F, std::int64_t x, std::int64_t y, const std::string& strText,
             std::uint32_t* pDst, int nDstW, int nDstH, int nX0, int nY0, int nX1, int nY1) {
  const Glyph_t* apTable[256] = {};
  for (const Glyph_t& G : F.Glyphs) apTable[G.uId] = &G;
  const std::int64_t nRight = nX1 == -1 ? nDstW : nX1, nBottom = nY1 == -1 ? nDstH : nY1;
  std::int64_t nPen = 0, nLine = 0;
  for (unsigned char c : strText) {
    const Glyph_t* pG = apTable[c];
    if (!pG) continue;
    if (c == '\n') {
      nPen = 0;
      nLine += F.uLineHeight;
      continue;
    }
    for (int j = 0; j < pG->uH; ++j)
      for (int k = 0; k < pG->uW; ++k) {
        const std::uint8_t f = pG->Px[j * pG->uW + k];
        const std::int64_t nCol = x + nPen + pG->nX + k, nRow = y + nLine + pG->nY + j;
        if (!f || nCol < 0 || nRow < 0 || nCol >= nDstW || nRow >= nDstH) continue;
        if (nCol < nX0 || nRow < nY0 || nCol >= nRight || nRow >= nBottom) continue;
        const auto& Rgb = F.Pal[f - 1];
        pDst[nRow * nDstW + nCol] = PxOf(static_cast<std::uint8_t>(Rgb[0] * 4),
                                         static_cast<std::uint8_t>(Rgb[1] * 4),
                                         static_cast<std::uint8_t>(Rgb[2] * 4), 255);
      }
    nPen += pG->uAdvance + F.nAddSpace;
  }
}

// A destination with guard bands before and after it, all filled with a canary value.
struct Canvas_t {
  static constexpr std::size_t kGuard = 4096;
  static constexpr std::uint32_t kCanary = 0x5A5A5A5Au;
  Canvas_t(int nW, int nH)
      : nW(nW), nH(nH), Px(2 * kGuard + static_cast<std::size_t>(std::max(nW, 0)) * std::max(nH, 0), kCanary) {}
  std::uint32_t* Dst() { return Px.data() + kGuard; }
  int nW, nH;
  std::vector<std::uint32_t> Px;
};

BmfFnt_t FromBytes(const Bytes_t& Bytes) { return BmfFnt_t(Bytes.data(), Bytes.size()); }

}  // namespace

TEST(BmfFnt, DrawsLikeTheReference) {
  const Bmf_t F = SampleFont();
  const Bytes_t Bytes = F.Bytes();
  BmfFnt_t Fnt(Bytes.data(), Bytes.size());
  ASSERT_TRUE(Fnt.IsValid());
  const char* const apszTexts[] = {"ABC", "A\nB C\xC8", "DDDD", "B\n\nB", "zzAqq", ""};
  for (const char* pszText : apszTexts) {
    Canvas_t Got(24, 24), Exp(24, 24);
    Fnt.DrawTxt(3, 2, pszText, Got.Dst(), 24, 24, -1, -1, -1, -1);
    RefDraw(F, 3, 2, pszText, Exp.Dst(), 24, 24, -1, -1, -1, -1);
    EXPECT_EQ(Got.Px, Exp.Px) << pszText;
  }
}

TEST(BmfFnt, PixelValuesAndColours) {
  Bmf_t F;
  F.Pal = {{63, 63, 63}, {1, 2, 3}, {64, 0, 255}};  // 64 and 255 wrap to 8 bits: 0 and 252
  F.Glyphs = {Glyph_t{'x', 4, 1, 0, 0, 4, {0, 1, 2, 3}}};
  const Bytes_t Bytes = F.Bytes();
  BmfFnt_t Fnt(Bytes.data(), Bytes.size());
  std::uint32_t aDst[4] = {11, 22, 33, 44};
  Fnt.DrawTxt(0, 0, "x", aDst, 4, 1, 0, 0, -1, -1);
  EXPECT_EQ(aDst[0], 11u);  // transparent: untouched
  EXPECT_EQ(aDst[1], PxOf(252, 252, 252, 255));
  EXPECT_EQ(aDst[2], PxOf(4, 8, 12, 255));
  EXPECT_EQ(aDst[3], PxOf(0, 0, 252, 255));
}

TEST(BmfFnt, PenRules) {
  // Missing glyphs neither draw nor move the pen; width-0 glyphs still move it; a negative
  // add-space pulls glyphs together; codes above 127 have their own entries; a later record
  // replaces an earlier one of the same code.
  Bmf_t F;
  F.nAddSpace = -1;
  F.Glyphs = {Glyph_t{'i', 1, 1, 0, 0, 9, {1}}, Glyph_t{'i', 1, 1, 0, 0, 3, {1}},
              Glyph_t{'_', 0, 0, 0, 0, 4, {}}, Glyph_t{0xE9, 1, 1, 0, 0, 3, {2}},
              Glyph_t{0x7F, 1, 1, 0, 0, 3, {3}}};
  const Bytes_t Bytes = F.Bytes();
  BmfFnt_t Fnt(Bytes.data(), Bytes.size());
  std::vector<std::uint32_t> Row(16, 0);
  Fnt.DrawTxt(0, 0, "i?i_i\xE9\x7F\n", Row.data(), 16, 1, 0, 0, -1, -1);
  std::vector<std::uint32_t> Exp(16, 0);
  const std::uint32_t uWhite = PxOf(252, 252, 252, 255);
  Exp[0] = Exp[2] = Exp[7] = uWhite;     // i (advance 3 - 1), '?' absent, i, '_' (4 - 1), i
  Exp[9] = PxOf(4, 8, 12, 255);          // code 0xE9
  Exp[11] = PxOf(64, 128, 192, 255);     // code 0x7F
  EXPECT_EQ(Row, Exp);
}

TEST(BmfFnt, NewlineBreaksOnlyWithAGlyphForCodeTen) {
  Bmf_t F;
  F.uLineHeight = 3;
  F.Glyphs = {Glyph_t{'o', 1, 1, 0, 0, 2, {1}}};
  const std::uint32_t uWhite = PxOf(252, 252, 252, 255);
  for (bool bNewline : {false, true}) {
    Bmf_t G = F;
    if (bNewline) G.Glyphs.push_back(Glyph_t{'\n', 0, 0, 0, 0, 5, {}});
    const Bytes_t Bytes = G.Bytes();
    BmfFnt_t Fnt(Bytes.data(), Bytes.size());
    std::vector<std::uint32_t> Px(8 * 8, 0);
    Fnt.DrawTxt(1, 1, "o\no", Px.data(), 8, 8, -1, -1, -1, -1);
    std::vector<std::uint32_t> Exp(8 * 8, 0);
    Exp[1 * 8 + 1] = uWhite;
    if (bNewline)
      Exp[4 * 8 + 1] = uWhite;  // back to the text's x, one line height down, no advance
    else
      Exp[1 * 8 + 3] = uWhite;  // skipped like any missing glyph
    EXPECT_EQ(Px, Exp) << bNewline;
  }
}

TEST(BmfFnt, ClipRectangleAndDestinationBoundsAgainstTheReference) {
  const Bmf_t F = SampleFont();
  const Bytes_t Bytes = F.Bytes();
  BmfFnt_t Fnt(Bytes.data(), Bytes.size());
  struct Case_t {
    int x, y, nW, nH, nX0, nY0, nX1, nY1;
  } const aCases[] = {
      {0, 0, 20, 10, -1, -1, -1, -1},      {0, 0, 20, 10, 0, 0, -1, -1},
      {-2, -3, 20, 10, -1, -1, -1, -1},    {15, 7, 20, 10, -1, -1, -1, -1},
      {0, 0, 20, 10, 2, 1, 6, 4},          {0, 0, 20, 10, 5, 0, 5, -1},   // empty width
      {0, 0, 20, 10, 0, 3, -1, 3},         {0, 0, 20, 10, -50, -50, 500, 500},
      {0, 0, 20, 10, 3, 2, -2, -1},        {30, 0, 20, 10, -1, -1, -1, -1},
      {0, -30, 20, 10, -1, -1, -1, -1},    {-40, 0, 20, 10, -1, -1, -1, -1},
      {INT_MAX, INT_MAX, 20, 10, -1, -1, -1, -1}, {INT_MIN, INT_MIN, 20, 10, -1, -1, -1, -1},
      {INT_MAX - 3, 0, 20, 10, INT_MIN, INT_MIN, INT_MAX, INT_MAX},
      {0, 0, 0, 10, -1, -1, -1, -1},       {0, 0, 20, 0, -1, -1, -1, -1},
      {0, 0, -5, 10, -1, -1, -1, -1},      {0, 0, 20, -5, -1, -1, -1, -1},
      {0, 0, 1, 1, -1, -1, -1, -1},
  };
  const std::string strText = "ABC\nDBA \xC8\nCCDB";
  for (const Case_t& C : aCases) {
    SCOPED_TRACE(testing::Message() << C.x << "," << C.y << " " << C.nW << "x" << C.nH << " clip "
                                    << C.nX0 << "," << C.nY0 << "," << C.nX1 << "," << C.nY1);
    Canvas_t Got(C.nW, C.nH), Exp(C.nW, C.nH);
    Fnt.DrawTxt(C.x, C.y, strText.c_str(), Got.Dst(), C.nW, C.nH, C.nX0, C.nY0, C.nX1, C.nY1);
    RefDraw(F, C.x, C.y, strText, Exp.Dst(), C.nW, C.nH, C.nX0, C.nY0, C.nX1, C.nY1);
    EXPECT_EQ(Got.Px, Exp.Px);
  }

  // Random placements and clips around a small destination.
  std::mt19937 Rng(12345);
  auto In = [&Rng](int a, int b) { return std::uniform_int_distribution<int>(a, b)(Rng); };
  for (int i = 0; i < 3000; ++i) {
    const int nW = In(1, 17), nH = In(1, 13);
    const int x = In(-20, nW + 4), y = In(-20, nH + 4);
    const int nX0 = In(-3, nW + 2), nY0 = In(-3, nH + 2);
    const int nX1 = In(0, 3) ? In(-2, nW + 3) : -1, nY1 = In(0, 3) ? In(-2, nH + 3) : -1;
    Canvas_t Got(nW, nH), Exp(nW, nH);
    Fnt.DrawTxt(x, y, strText.c_str(), Got.Dst(), nW, nH, nX0, nY0, nX1, nY1);
    RefDraw(F, x, y, strText, Exp.Dst(), nW, nH, nX0, nY0, nX1, nY1);
    ASSERT_EQ(Got.Px, Exp.Px) << i << ": " << x << "," << y << " " << nW << "x" << nH << " clip "
                              << nX0 << "," << nY0 << "," << nX1 << "," << nY1;
  }
}

TEST(BmfFnt, NullArgumentsReport) {
  const Bytes_t Bytes = SampleFont().Bytes();
  CheckRecorder_t Rec;
  BmfFnt_t NoFile(static_cast<const char*>(nullptr));
  BmfFnt_t NoData(nullptr, 4);
  EXPECT_FALSE(NoFile.IsValid());
  EXPECT_FALSE(NoData.IsValid());
  BmfFnt_t Fnt(Bytes.data(), Bytes.size());
  std::uint32_t uPx = 0;
  Fnt.DrawTxt(0, 0, nullptr, &uPx, 1, 1, -1, -1, -1, -1);
  Fnt.DrawTxt(0, 0, "A", nullptr, 1, 1, -1, -1, -1, -1);
  EXPECT_EQ(Rec.Texts(), (Texts_t{"0 && \"pszFile\" \"<returns:>\" \"false\"", "0 && \"pData || !nSize\" \"<return>\"",
                                  "0 && \"pszText && pDst\" \"<return>\"",
                                  "0 && \"pszText && pDst\" \"<return>\""}));
}

TEST(BmfFnt, FilesOnDisk) {
  const Bytes_t Bytes = SampleFont().Bytes();
  const std::string strPath = TempPath("zt_bmffnt_test.bmf");
  WriteFile(strPath, Bytes);
  {
    BmfFnt_t Fnt(strPath.c_str());
    EXPECT_TRUE(Fnt.IsValid());
  }
  WriteFile(strPath, {});
  CheckRecorder_t Rec;
  {
    BmfFnt_t Empty(strPath.c_str());
    EXPECT_FALSE(Empty.IsValid());
    EXPECT_EQ(Rec.Texts(), (Texts_t{"!Data.empty()"}));
  }
  Rec.Clear();
  BmfFnt_t Missing(TempPath("zt_no_such_font.bmf").c_str());
  EXPECT_FALSE(Missing.IsValid());
  EXPECT_TRUE(Rec.Texts().empty());
  // A directory opens on some systems and then fails to read: invalid either way.
  BmfFnt_t Directory(testing::TempDir().c_str());
  EXPECT_FALSE(Directory.IsValid());
}

TEST(BmfFnt, FilesOfTwoGiBAndMoreLoadTheFontAtTheirStart) {
  // Only the bytes a font can use are read, whatever lies behind. Past 2 GiB the file size no
  // longer fits a 32-bit long (Windows): there it wrapped to a negative size, or, past 4 GiB, to
  // a few bytes.
  const Bmf_t F = SampleFont();
  const std::string strText = "ABC\nD";
  Canvas_t Want(16, 16);
  RefDraw(F, 1, 2, strText, Want.Dst(), 16, 16, 0, 0, -1, -1);
  const std::string strPath = TempPath("zt_bmffnt_large.bmf");
  for (std::uintmax_t nSize : {(std::uintmax_t{1} << 31) + 4096, (std::uintmax_t{1} << 32) + 16}) {
    SCOPED_TRACE(nSize);
    if (!WriteLargeFile(strPath, F.Bytes(), nSize)) {
      std::remove(strPath.c_str());
      GTEST_SKIP() << "no file of " << nSize << " bytes here";
    }
    CheckRecorder_t Rec;
    BmfFnt_t Fnt(strPath.c_str());
    EXPECT_TRUE(Fnt.IsValid());
    EXPECT_EQ(Rec.Texts(), Texts_t{});
    if (Fnt.IsValid()) {
      Canvas_t Got(16, 16);
      Fnt.DrawTxt(1, 2, strText.c_str(), Got.Dst(), 16, 16, 0, 0, -1, -1);
      EXPECT_EQ(Got.Px, Want.Px);
    }
  }
  std::remove(strPath.c_str());
}

TEST(BmfFnt, BadFilesLeaveTheFontInvalid) {
  const Bmf_t Good = SampleFont();
  const Bytes_t GoodBytes = Good.Bytes();
  struct Case_t {
    std::string strWhat;
    Bytes_t Bytes;
    Texts_t Reports;
  };
  std::vector<Case_t> Cases;
  auto Cut = [&](std::size_t n) { return Bytes_t(GoodBytes.begin(), GoodBytes.begin() + n); };
  Cases.push_back({"empty", {}, {"!Data.empty()"}});
  {
    Bmf_t F = Good;
    F.uId = 0x1AD5E6E2u;
    Cases.push_back({"identifier", F.Bytes(), {"0 && \"Wrong BMF identifier!\""}});
  }
  for (std::uint8_t uVersion : {16, 18, 0}) {
    Bmf_t F = Good;
    F.uVersion = uVersion;
    Cases.push_back({"version " + std::to_string(uVersion), F.Bytes(), {"0 && \"Wrong BMF version!\""}});
  }
  Cases.push_back({"identifier cut", Cut(3), {kTruncated}});
  Cases.push_back({"version 16 and nothing after it", {0xE1, 0xE6, 0xD5, 0x1A, 16}, {"0 && \"Wrong BMF version!\""}});
  // Every cut inside the header, palette, info text, glyph count and glyph records.
  for (std::size_t n = 4; n < GoodBytes.size(); ++n)
    Cases.push_back({"cut at " + std::to_string(n), Cut(n), {kTruncated}});
  {
    Bmf_t F = Good;
    F.nCount = static_cast<int>(F.Glyphs.size()) + 1;  // one record more than present
    Cases.push_back({"count too large", F.Bytes(), {kTruncated}});
  }
  {
    Bmf_t F = Good;
    F.Pal.assign(255, {1, 1, 1});  // a palette that runs past the end of the file
    Bytes_t B = F.Bytes();
    B.resize(17 + 100);
    Cases.push_back({"palette past the end", B, {kTruncated}});
  }

  for (const Case_t& C : Cases) {
    SCOPED_TRACE(C.strWhat);
    CheckRecorder_t Rec;
    BmfFnt_t Fnt = FromBytes(C.Bytes);
    EXPECT_FALSE(Fnt.IsValid());
    EXPECT_EQ(Rec.Texts(), C.Reports);
    // An invalid font draws nothing and reports nothing more.
    std::uint32_t uPx = 7;
    Fnt.DrawTxt(0, 0, "ABCD", &uPx, 1, 1, -1, -1, -1, -1);
    EXPECT_EQ(uPx, 7u);
    EXPECT_EQ(Rec.Texts(), C.Reports);
  }
}

TEST(BmfFnt, GlyphColourOutsideThePaletteDropsTheGlyph) {
  Bmf_t F;
  F.Pal = {{63, 63, 63}, {10, 10, 10}};
  F.Glyphs = {Glyph_t{'a', 1, 1, 0, 0, 2, {1}}, Glyph_t{'b', 2, 1, 0, 0, 2, {2, 3}},
              Glyph_t{'c', 1, 1, 0, 0, 2, {2}}, Glyph_t{'c', 1, 1, 0, 0, 2, {255}}};
  const Bytes_t Bytes = F.Bytes();
  CheckRecorder_t Rec;
  BmfFnt_t Fnt(Bytes.data(), Bytes.size());
  EXPECT_TRUE(Fnt.IsValid());
  EXPECT_EQ(Rec.Texts(), (Texts_t{kOutsidePalette, kOutsidePalette}));
  // 'b' is gone (no pixels, no advance); the bad second 'c' leaves the first one in place.
  std::vector<std::uint32_t> Row(6, 0);
  Fnt.DrawTxt(0, 0, "abc", Row.data(), 6, 1, -1, -1, -1, -1);
  EXPECT_EQ(Row, (std::vector<std::uint32_t>{PxOf(252, 252, 252, 255), 0, PxOf(40, 40, 40, 255), 0, 0, 0}));

  // An empty palette makes every inked glyph bad; blank glyphs stay.
  Bmf_t E = F;
  E.Pal.clear();
  E.Glyphs.push_back(Glyph_t{' ', 3, 1, 0, 0, 2, {0, 0, 0}});
  const Bytes_t EBytes = E.Bytes();
  Rec.Clear();
  BmfFnt_t Blank(EBytes.data(), EBytes.size());
  EXPECT_TRUE(Blank.IsValid());
  EXPECT_EQ(Rec.Texts().size(), 4u);
}

TEST(BmfFnt, ProjectFontHasPrintableAsciiAndBreaksLines) {
  BmfFnt_t Fnt(ZT_DEMO_BMF_DIR "/bringn12.bmf");
  ASSERT_TRUE(Fnt.IsValid());
  // Each printable character but the blank inks something, and the pen moves 6 per glyph.
  for (int c = 33; c < 127; ++c) {
    const char szText[3] = {' ', static_cast<char>(c), 0};
    std::vector<std::uint32_t> Px(12 * 12, 0);
    Fnt.DrawTxt(0, 0, szText, Px.data(), 12, 12, -1, -1, -1, -1);
    bool bLeft = false, bRight = false;
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 12; ++x)
        if (Px[y * 12 + x]) (x < 6 ? bLeft : bRight) = true;
    EXPECT_FALSE(bLeft) << c;
    EXPECT_TRUE(bRight) << c;
  }
  // "H\nH": the second H is the first one 12 rows lower.
  std::vector<std::uint32_t> Px(6 * 24, 0);
  Fnt.DrawTxt(0, 0, "H\nH", Px.data(), 6, 24, -1, -1, -1, -1);
  EXPECT_TRUE(std::equal(Px.begin(), Px.begin() + 6 * 12, Px.begin() + 6 * 12));
  EXPECT_NE(std::count(Px.begin(), Px.end(), 0u), static_cast<std::ptrdiff_t>(Px.size()));
}
