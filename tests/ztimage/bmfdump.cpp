// SPDX-License-Identifier: Zlib
// Draws a text with a BMF font and writes where pixels were drawn as a plain PBM bitmap:
//   bmfdump FONT.bmf OUT.pbm [TEXT]
// The text (default: the printable ASCII range, 32 to 126, on one line) is drawn at (8, 6) into
// a buffer 6 pixels per character plus 16 wide and 24 high (12 more per newline).
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ras/ztbmffnt.h"

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: bmfdump FONT.bmf OUT.pbm [TEXT]\n");
    return 1;
  }
  std::string strText;
  if (argc == 4) {
    strText = argv[3];
  } else {
    for (int c = 32; c < 127; ++c) strText += static_cast<char>(c);
  }
  zt::ras::BmfFnt_t Fnt(argv[1]);
  if (!Fnt.IsValid()) return 2;

  int nLines = 1;
  std::size_t nLongest = 0, nRun = 0;
  for (char c : strText) {
    nRun = c == '\n' ? 0 : nRun + 1;
    nLines += c == '\n';
    if (nRun > nLongest) nLongest = nRun;
  }
  const int nW = static_cast<int>(6 * nLongest + 16), nH = 12 + 12 * nLines;
  std::vector<std::uint32_t> Px(static_cast<std::size_t>(nW) * nH, 0);
  Fnt.DrawTxt(8, 6, strText.c_str(), Px.data(), nW, nH, -1, -1, -1, -1);

  std::FILE* pOut = std::fopen(argv[2], "wb");
  if (!pOut) return 1;
  std::fprintf(pOut, "P1\n%d %d\n", nW, nH);
  for (int y = 0; y < nH; ++y) {
    for (int x = 0; x < nW; ++x) {
      std::uint8_t aPx[4];
      std::memcpy(aPx, &Px[y * nW + x], 4);
      std::fputs(aPx[3] ? "1 " : "0 ", pOut);
    }
    std::fputc('\n', pOut);
  }
  return std::fclose(pOut) == 0 ? 0 : 1;
}
