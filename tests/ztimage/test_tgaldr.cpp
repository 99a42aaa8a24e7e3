// SPDX-License-Identifier: Zlib
// TgaLdr_t: the samples, both row orders, image ID and colour-map skipping, both sources (file
// and memory), and every kind of bad input: invalid, silently, with no allocation it cannot back.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "checkrec.h"
#include "imgtest.h"
#include "ras/zttgaldr.h"

using zt::ras::TgaLdr_t;
using zt::test::CheckRecorder_t;
using zt::test::Bytes_t;
using zt::test::TempPath;
using zt::test::WriteFile;
using zt::test::WriteLargeFile;
using Texts_t = std::vector<std::string>;

namespace {

const char* const kNotValid = "0 && \"IsValid()\" \"<returns:>\" \"0\"";

// A TGA file image: header fields, then image ID, colour map and pixel bytes as given.
struct Tga_t {
  std::uint8_t uIdLen = 0, uCmapType = 0, uType = 2;
  std::uint16_t uCmapFirst = 0, uCmapLen = 0;
  std::uint8_t uCmapBits = 0;
  std::uint16_t uW = 0, uH = 0;
  std::uint8_t uDepth = 24, uDesc = 0;
  Bytes_t Id, Cmap, Pixels;

  Bytes_t Bytes() const {
    Bytes_t B = {uIdLen, uCmapType, uType};
    auto U16 = [&B](std::uint16_t u) {
      B.push_back(static_cast<std::uint8_t>(u));
      B.push_back(static_cast<std::uint8_t>(u >> 8));
    };
    U16(uCmapFirst);
    U16(uCmapLen);
    B.push_back(uCmapBits);
    U16(0);
    U16(0);
    U16(uW);
    U16(uH);
    B.push_back(uDepth);
    B.push_back(uDesc);
    B.insert(B.end(), Id.begin(), Id.end());
    B.insert(B.end(), Cmap.begin(), Cmap.end());
    B.insert(B.end(), Pixels.begin(), Pixels.end());
    return B;
  }
};

// An image whose every channel byte differs: pixel (x, y), channel c is 16 * y + 4 * x + c + 1.
Bytes_t Pattern(int nW, int nH, int nChannels) {
  Bytes_t B;
  for (int y = 0; y < nH; ++y)
    for (int x = 0; x < nW; ++x)
      for (int c = 0; c < nChannels; ++c) B.push_back(static_cast<std::uint8_t>(16 * y + 4 * x + c + 1));
  return B;
}

// The same image (rows from the top, R, G, B (, A)) as a TGA file stores it.
Tga_t Encode(const Bytes_t& Rgb, int nW, int nH, int nChannels, bool bTopFirst) {
  Tga_t T;
  T.uW = static_cast<std::uint16_t>(nW);
  T.uH = static_cast<std::uint16_t>(nH);
  T.uDepth = static_cast<std::uint8_t>(8 * nChannels);
  T.uDesc = bTopFirst ? 0x20 : 0;
  for (int r = 0; r < nH; ++r) {
    const int y = bTopFirst ? r : nH - 1 - r;
    for (int x = 0; x < nW; ++x) {
      const std::uint8_t* p = &Rgb[(y * nW + x) * nChannels];
      T.Pixels.insert(T.Pixels.end(), {p[2], p[1], p[0]});
      if (nChannels == 4) T.Pixels.push_back(p[3]);
    }
  }
  return T;
}

Bytes_t Pixels(const TgaLdr_t& Tga, int nChannels) {
  const std::uint8_t* p = nChannels == 3 ? Tga.GetData888() : Tga.GetData8888();
  if (!p) return {};
  return Bytes_t(p, p + Tga.GetWidth() * Tga.GetHeight() * nChannels);
}

// Both sources of the loader: a file on disk and the same bytes in memory.
enum class Src_t { kFile, kMemory };

class TgaSources : public testing::TestWithParam<Src_t> {
 protected:
  std::unique_ptr<TgaLdr_t> Load(const Bytes_t& Bytes) {
    if (GetParam() == Src_t::kMemory) return std::make_unique<TgaLdr_t>(Bytes.data(), Bytes.size());
    const std::string strPath = TempPath("zt_tgaldr_test.tga");
    WriteFile(strPath, Bytes);
    return std::make_unique<TgaLdr_t>(strPath.c_str());
  }
};

}  // namespace

TEST_P(TgaSources, SamplesLoadTopRowFirstInEitherStoredOrder) {
  const Bytes_t Rgb = {255, 255, 255, 255, 0,   0,   255, 255, 255, 255, 255, 255, 0, 255,
                       0,   255, 255, 255, 0,   0,   0,   0,   0,   255, 0,   0,   0};
  for (bool bTop : {false, true}) {
    auto pTga = Load(Encode(Rgb, 3, 3, 3, bTop).Bytes());
    ASSERT_TRUE(pTga->IsValid()) << bTop;
    EXPECT_EQ(pTga->GetWidth(), 3);
    EXPECT_EQ(pTga->GetHeight(), 3);
    EXPECT_EQ(pTga->GetData8888(), nullptr);
    EXPECT_EQ(Pixels(*pTga, 3), Rgb) << bTop;
  }
}

TEST_P(TgaSources, EverySizeAndOrderGivesTheSamePixels) {
  // Odd and even heights (the middle row stays), single rows and columns, both depths.
  struct Case_t { int nW, nH; } const aCases[] = {{1, 1}, {4, 3}, {3, 4}, {5, 1}, {1, 6}, {7, 2}};
  for (const Case_t& C : aCases)
    for (int nChannels : {3, 4})
      for (bool bTop : {false, true}) {
        const Bytes_t Rgb = Pattern(C.nW, C.nH, nChannels);
        auto pTga = Load(Encode(Rgb, C.nW, C.nH, nChannels, bTop).Bytes());
        SCOPED_TRACE(testing::Message() << C.nW << "x" << C.nH << " ch " << nChannels << " top " << bTop);
        ASSERT_TRUE(pTga->IsValid());
        EXPECT_EQ(pTga->GetWidth(), C.nW);
        EXPECT_EQ(pTga->GetHeight(), C.nH);
        EXPECT_EQ(Pixels(*pTga, nChannels), Rgb);
        EXPECT_EQ(nChannels == 3 ? pTga->GetData8888() : pTga->GetData888(), nullptr);
      }
}

TEST_P(TgaSources, WideImagesLoadWholeAndOneByteShortNot) {
  // Rows across the widths the conversion works in at once, and random bytes, so that a pixel or
  // a row out of place shows; one pixel byte short, the same file is refused.
  struct Case_t { int nW, nH; } const aCases[] = {{33, 3}, {97, 2}, {64, 64}, {1030, 3}, {1, 70}, {515, 1},
                                                   {300, 61}};  // more than one stream buffer
  std::mt19937 Rng(7);
  for (const Case_t& C : aCases)
    for (int nChannels : {3, 4})
      for (bool bTop : {false, true}) {
        SCOPED_TRACE(testing::Message() << C.nW << "x" << C.nH << " ch " << nChannels << " top " << bTop);
        Bytes_t Rgb(static_cast<std::size_t>(C.nW) * C.nH * nChannels);
        for (std::uint8_t& b : Rgb) b = static_cast<std::uint8_t>(Rng());
        Bytes_t Bytes = Encode(Rgb, C.nW, C.nH, nChannels, bTop).Bytes();
        auto pTga = Load(Bytes);
        ASSERT_TRUE(pTga->IsValid());
        EXPECT_EQ(Pixels(*pTga, nChannels), Rgb);
        Bytes.pop_back();
        CheckRecorder_t Rec;
        EXPECT_FALSE(Load(Bytes)->IsValid());
        EXPECT_TRUE(Rec.Texts().empty());
      }
}

TEST_P(TgaSources, AlphaStaysInTheFourthByte) {
  const Bytes_t Rgba = {10, 20, 30, 0, 40, 50, 60, 127, 70, 80, 90, 255, 1, 2, 3, 63};
  auto pTga = Load(Encode(Rgba, 2, 2, 4, false).Bytes());
  ASSERT_TRUE(pTga->IsValid());
  EXPECT_EQ(Pixels(*pTga, 4), Rgba);
}

TEST_P(TgaSources, ImageIdAndColourMapArePassedOver) {
  const Bytes_t Rgb = Pattern(3, 2, 3);
  const Tga_t Plain = Encode(Rgb, 3, 2, 3, false);
  struct Case_t {
    std::uint8_t uIdLen, uCmapType;
    std::uint16_t uCmapLen;
    std::uint8_t uCmapBits;
    std::size_t nCmapBytes;  // what the file holds between the ID and the pixels
  } const aCases[] = {
      {5, 0, 0, 0, 0},     {255, 0, 0, 0, 0},    {0, 1, 4, 24, 12}, {3, 1, 2, 15, 4},
      {0, 1, 3, 32, 12},   {0, 1, 5, 1, 5},      {0, 0, 9, 24, 0},  // type 0: length ignored
  };
  for (const Case_t& C : aCases) {
    Tga_t T = Plain;
    T.uIdLen = C.uIdLen;
    T.Id.assign(C.uIdLen, 'i');
    T.uCmapType = C.uCmapType;
    T.uCmapLen = C.uCmapLen;
    T.uCmapBits = C.uCmapBits;
    T.Cmap.assign(C.nCmapBytes, 0xCC);
    auto pTga = Load(T.Bytes());
    SCOPED_TRACE(testing::Message() << int{C.uIdLen} << " " << int{C.uCmapType} << " " << C.uCmapLen);
    ASSERT_TRUE(pTga->IsValid());
    EXPECT_EQ(Pixels(*pTga, 3), Rgb);
  }
}

TEST_P(TgaSources, BytesBehindThePixelsAreIgnored) {
  const Bytes_t Rgb = Pattern(2, 2, 3);
  Bytes_t Bytes = Encode(Rgb, 2, 2, 3, true).Bytes();
  Bytes.insert(Bytes.end(), 26, 'x');  // a footer, say
  auto pTga = Load(Bytes);
  ASSERT_TRUE(pTga->IsValid());
  EXPECT_EQ(Pixels(*pTga, 3), Rgb);
}

TEST_P(TgaSources, BadFilesLeaveTheObjectInvalidWithoutAReport) {
  const Tga_t Good = Encode(Pattern(3, 3, 4), 3, 3, 4, false);
  struct Case_t {
    const char* pszWhat;
    Bytes_t Bytes;
  };
  std::vector<Case_t> Cases;
  const Bytes_t GoodBytes = Good.Bytes();
  for (std::size_t n : {0u, 1u, 2u, 5u, 12u, 16u, 17u})
    Cases.push_back({"header cut", Bytes_t(GoodBytes.begin(), GoodBytes.begin() + n)});
  Cases.push_back({"header only", Bytes_t(GoodBytes.begin(), GoodBytes.begin() + 18)});
  Cases.push_back({"pixels cut", Bytes_t(GoodBytes.begin(), GoodBytes.end() - 1)});
  for (std::uint8_t uType : {0, 1, 3, 9, 10, 11, 32, 255}) {
    Tga_t T = Good;
    T.uType = uType;
    Cases.push_back({"image type", T.Bytes()});
  }
  for (std::uint8_t uDepth : {0, 1, 8, 15, 16, 23, 25, 31, 33, 48, 255}) {
    Tga_t T = Good;
    T.uDepth = uDepth;
    Cases.push_back({"depth", T.Bytes()});
  }
  for (auto Size : {std::pair<int, int>{0, 3}, {3, 0}, {0, 0}}) {
    Tga_t T = Good;
    T.uW = static_cast<std::uint16_t>(Size.first);
    T.uH = static_cast<std::uint16_t>(Size.second);
    Cases.push_back({"zero size", T.Bytes()});
  }
  {
    Tga_t T = Good;
    T.uIdLen = 255;  // the ID would take the pixels and more
    Cases.push_back({"image ID past the end", T.Bytes()});
  }
  {
    Tga_t T = Good;
    T.uCmapType = 1;
    T.uCmapLen = 65535;
    T.uCmapBits = 32;
    Cases.push_back({"colour map past the end", T.Bytes()});
  }
  {
    Tga_t T = Good;
    T.uCmapType = 1;
    T.uCmapLen = 1;
    T.uCmapBits = 24;  // 3 bytes of colour map that the file does not hold: pixels run short
    Cases.push_back({"colour map eats the pixels", T.Bytes()});
  }
  {
    // 65535 * 65535 * 4 bytes overflow 32 bits; the file holds 36.
    Tga_t T = Good;
    T.uW = T.uH = 65535;
    Cases.push_back({"huge image, tiny file", T.Bytes()});
  }
  {
    // The 32-bit product wraps to a small number: 65536 * 65535 * 4 mod 2^32 would be 0 here,
    // 32769 * 32768 * 4 mod 2^32 = 131072, which the file does hold.
    Tga_t T = Good;
    T.uW = 32769;
    T.uH = 32768;
    T.Pixels.assign(131072, 7);
    Cases.push_back({"size that wraps in 32 bits", T.Bytes()});
  }

  for (const Case_t& C : Cases) {
    SCOPED_TRACE(C.pszWhat);
    CheckRecorder_t Rec;
    auto pTga = Load(C.Bytes);
    EXPECT_FALSE(pTga->IsValid());
    EXPECT_TRUE(Rec.Texts().empty());
    // The accessors report and return 0 / null.
    EXPECT_EQ(pTga->GetWidth(), 0);
    EXPECT_EQ(pTga->GetHeight(), 0);
    EXPECT_EQ(pTga->GetData888(), nullptr);
    EXPECT_EQ(pTga->GetData8888(), nullptr);
    EXPECT_EQ(Rec.Texts(), (Texts_t{kNotValid, kNotValid, kNotValid, kNotValid}));
  }
}

INSTANTIATE_TEST_SUITE_P(FileAndMemory, TgaSources, testing::Values(Src_t::kFile, Src_t::kMemory),
                         [](const testing::TestParamInfo<Src_t>& I) {
                           return I.param == Src_t::kFile ? "File" : "Memory";
                         });

TEST(TgaLdr, NullArgumentsReportAndLeaveTheObjectInvalid) {
  CheckRecorder_t Rec;
  TgaLdr_t FromFile(static_cast<const char*>(nullptr));
  TgaLdr_t FromMemory(nullptr, 18);
  EXPECT_FALSE(FromFile.IsValid());
  EXPECT_FALSE(FromMemory.IsValid());
  EXPECT_EQ(Rec.Texts(), (Texts_t{"0 && \"pszFile\" \"<return>\"", "0 && \"pData || !nSize\" \"<return>\""}));
}

TEST(TgaLdr, MissingFileOrDirectoryIsInvalidWithoutAReport) {
  CheckRecorder_t Rec;
  TgaLdr_t Missing(TempPath("zt_no_such_file.tga").c_str());
  TgaLdr_t Directory(testing::TempDir().c_str());
  EXPECT_FALSE(Missing.IsValid());
  EXPECT_FALSE(Directory.IsValid());
  EXPECT_TRUE(Rec.Texts().empty());
}

TEST(TgaLdr, FilesOfTwoGiBAndMoreLoadLikeSmallOnes) {
  // The file size is what a header's claim is held against. Past 2 GiB it no longer fits a
  // 32-bit long (Windows): there it wrapped to a negative size, or, past 4 GiB, to a few bytes.
  const Bytes_t Rgb = Pattern(3, 2, 3);
  const Bytes_t Bytes = Encode(Rgb, 3, 2, 3, false).Bytes();
  const std::string strPath = TempPath("zt_tgaldr_large.tga");
  for (std::uintmax_t nSize : {(std::uintmax_t{1} << 31) + 4096, (std::uintmax_t{1} << 32) + 16}) {
    SCOPED_TRACE(nSize);
    if (!WriteLargeFile(strPath, Bytes, nSize)) {
      std::remove(strPath.c_str());
      GTEST_SKIP() << "no file of " << nSize << " bytes here";
    }
    CheckRecorder_t Rec;
    TgaLdr_t Tga(strPath.c_str());
    EXPECT_TRUE(Tga.IsValid());
    if (Tga.IsValid()) {
      EXPECT_EQ(Pixels(Tga, 3), Rgb);
    }
    EXPECT_TRUE(Rec.Texts().empty());
  }
  std::remove(strPath.c_str());
}

TEST(TgaLdr, RunLengthAndSixteenBitFilesReportThroughGetWidth) {
  for (auto Kind : {std::pair<int, int>{10, 24}, {2, 16}}) {
    Tga_t T = Encode(Pattern(2, 2, 3), 2, 2, 3, true);
    T.uType = static_cast<std::uint8_t>(Kind.first);
    T.uDepth = static_cast<std::uint8_t>(Kind.second);
    const Bytes_t Bytes = T.Bytes();
    CheckRecorder_t Rec;
    TgaLdr_t Tga(Bytes.data(), Bytes.size());
    EXPECT_FALSE(Tga.IsValid());
    EXPECT_EQ(Tga.GetWidth(), 0);
    EXPECT_EQ(Rec.Texts(), (Texts_t{kNotValid}));
    EXPECT_EQ(Rec.Reports()[0].strFunc, "GetWidth");
  }
}

TEST(TgaLdr, DemoSamplesLoad) {
  TgaLdr_t Rgb(ZT_DEMO_TGA_DIR "/test_rgb.tga");
  TgaLdr_t Rgba(ZT_DEMO_TGA_DIR "/test_rgba.tga");
  ASSERT_TRUE(Rgb.IsValid());
  ASSERT_TRUE(Rgba.IsValid());
  EXPECT_NE(Rgb.GetData888(), nullptr);
  EXPECT_NE(Rgba.GetData8888(), nullptr);
  EXPECT_EQ(Rgba.GetData8888()[3], 63);
  EXPECT_EQ(Rgba.GetData8888()[11], 127);
}
