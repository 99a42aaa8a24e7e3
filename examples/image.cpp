/*
 * Draws text into a 640 x 480 buffer in memory and prints an image's size, or returns 1 if either
 * file fails to load.
 */
#include <cstdio>
#include <vector>

#include "ras/ztbmffnt.h"
#include "ras/zttgaldr.h"

int main() {  // targets zt::zttgaldr, zt::ztbmffnt
  std::vector<zt::ras::PxFmt8888_t> Screen(640 * 480);
  zt::ras::TgaLdr_t Tga("sky.tga");
  zt::ras::BmfFnt_t Fnt("bringn12.bmf");
  if (!Tga.IsValid() || !Fnt.IsValid()) return 1;
  Fnt.DrawTxt(8, 8, "Score: 120\nLives: 3", Screen.data(), 640, 480, 0, 0, -1, -1);
  std::printf("sky.tga: %d x %d pixels\n", Tga.GetWidth(), Tga.GetHeight());
  return 0;
}
