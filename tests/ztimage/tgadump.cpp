// SPDX-License-Identifier: Zlib
// Loads TGA files with TgaLdr_t and writes their pixel bytes, rows from the top, to raw files:
//   tgadump IN.tga OUT.raw [IN.tga OUT.raw ...]
// prints one line per file, "WIDTH HEIGHT BITS" or "refused" when the loader refuses it.
// One run for many files: under Wine, starting a program is what takes the time.
#include <cstdio>

#include "ras/zttgaldr.h"

namespace {

bool Dump(const char* pszIn, const char* pszOut) {
  zt::ras::TgaLdr_t Tga(pszIn);
  if (!Tga.IsValid()) {
    std::printf("refused\n");
    return true;
  }
  const int nBits = Tga.GetData888() ? 24 : 32;
  const unsigned char* pData = nBits == 24 ? Tga.GetData888() : Tga.GetData8888();
  std::FILE* pOut = std::fopen(pszOut, "wb");
  if (!pOut) return false;
  const std::size_t nBytes = static_cast<std::size_t>(Tga.GetWidth()) * Tga.GetHeight() * (nBits / 8);
  const bool bOk = std::fwrite(pData, nBytes, 1, pOut) == 1;
  if (std::fclose(pOut) != 0 || !bOk) return false;
  std::printf("%d %d %d\n", Tga.GetWidth(), Tga.GetHeight(), nBits);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc % 2 == 0) {
    std::fprintf(stderr, "usage: tgadump IN.tga OUT.raw [IN.tga OUT.raw ...]\n");
    return 1;
  }
  for (int i = 1; i < argc; i += 2)
    if (!Dump(argv[i], argv[i + 1])) return 1;
  return 0;
}
