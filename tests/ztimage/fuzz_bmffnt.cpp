// SPDX-License-Identifier: Zlib
// libFuzzer target: any bytes as a BMF font, then every character code drawn at several places
// around a small destination with several clip rectangles. The destination sits between guard
// bands that must stay untouched; reads outside the font bytes are caught by the sanitizer. The
// same bytes as a file give a font that draws the same pixels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzzfile.h"
#include "ras/ztbmffnt.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
  zt::ras::BmfFnt_t Fnt(pData, nSize);
  const char* pszFile = zt::test::FuzzFile(pData, nSize);
  const zt::ras::BmfFnt_t FromFile(pszFile ? pszFile : "");
  if (pszFile && FromFile.IsValid() != Fnt.IsValid()) std::abort();
  if (!Fnt.IsValid()) return 0;

  char szText[256];
  for (int i = 1; i < 256; ++i) szText[i - 1] = static_cast<char>(i);
  szText[255] = '\0';

  constexpr int kW = 40, kH = 24, kGuard = 64;
  constexpr std::uint32_t kCanary = 0xA5A5A5A5u;
  std::vector<std::uint32_t> Px(kGuard + kW * kH + kGuard, kCanary);
  std::uint32_t* pDst = Px.data() + kGuard;
  struct Place_t { int x, y, nX0, nY0, nX1, nY1; } const aPlaces[] = {
      {0, 0, -1, -1, -1, -1}, {-300, -40, 0, 0, -1, -1}, {35, 20, 3, 2, 30, 20},
      {-5, 10, 10, -1, 11, -1}, {2147483600, -2147483600, -1, -1, -1, -1}};
  std::vector<std::uint32_t> FilePx(Px);
  for (const Place_t& P : aPlaces) {
    Fnt.DrawTxt(P.x, P.y, szText, pDst, kW, kH, P.nX0, P.nY0, P.nX1, P.nY1);
    if (pszFile)
      FromFile.DrawTxt(P.x, P.y, szText, FilePx.data() + kGuard, kW, kH, P.nX0, P.nY0, P.nX1,
                       P.nY1);
  }
  for (int i = 0; i < kGuard; ++i)
    if (Px[i] != kCanary || Px[kGuard + kW * kH + i] != kCanary) std::abort();
  if (pszFile && FilePx != Px) std::abort();
  return 0;
}
