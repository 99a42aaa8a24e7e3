// SPDX-License-Identifier: Zlib
// Loads the two 3 x 3 sample images of the current directory and compares their pixels with
// the expected ones: a 24-bit image into RGB-888 bytes, a 32-bit one into RGBA-8888 bytes.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "ras/zttgaldr.h"
#include "sys/ztassert.h"

namespace {

const std::uint8_t aExpRgbData[27] = {
    255, 255, 255, 255, 0,   0,   255, 255, 255,  // white, red, white
    255, 255, 255, 0,   255, 0,   255, 255, 255,  // white, green, white
    0,   0,   0,   0,   0,   255, 0,   0,   0,    // black, blue, black
};

const std::uint8_t aExpRgbaData[36] = {
    255, 255, 255, 63, 255, 0,   0,   255, 255, 255, 255, 127,  // white, red, white
    255, 255, 255, 63, 0,   255, 0,   255, 255, 255, 255, 127,  // white, green, white
    0,   0,   0,   63, 0,   0,   255, 255, 0,   0,   0,   127,  // black, blue, black
};

const char* TrueFalse(const void* p) { return p ? "true" : "false"; }

void PrintInfo(const zt::ras::TgaLdr_t& Tga) {
  std::printf("width: %d\n", Tga.GetWidth());
  std::printf("height: %d\n", Tga.GetHeight());
  std::printf("is RGB-888 : %s\n", TrueFalse(Tga.GetData888()));
  std::printf("is RGBA-8888 : %s\n", TrueFalse(Tga.GetData8888()));
}

const char* EqualOrNot(const std::uint8_t* pData, const std::uint8_t* pExp, std::size_t nBytes) {
  return pData && std::memcmp(pData, pExp, nBytes) == 0 ? "==" : "!=";
}

}  // namespace

int main() {
  zt::ras::TgaLdr_t Tga1("test_rgb.tga");
  ZT_CHECK_MSG(Tga1.IsValid(), "Couldn't load the TGA file!");
  std::printf("---> IMAGE 1:\n");
  PrintInfo(Tga1);
  ZT_CHECK(Tga1.GetData888());
  std::printf("aExpRgbData %s TGA Data\n",
              EqualOrNot(Tga1.GetData888(), aExpRgbData, sizeof aExpRgbData));

  zt::ras::TgaLdr_t Tga2("test_rgba.tga");
  ZT_CHECK_MSG(Tga2.IsValid(), "Couldn't load the TGA file!");
  std::printf("---> IMAGE 2:\n");
  PrintInfo(Tga2);
  ZT_CHECK(Tga2.GetData8888());
  std::printf("aExpRgbaData %s TGA Data\n---\n",
              EqualOrNot(Tga2.GetData8888(), aExpRgbaData, sizeof aExpRgbaData));
  return 0;
}
