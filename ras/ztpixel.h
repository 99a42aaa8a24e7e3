// The 32-bit pixel shared by the raster modules and the surface client: a surface's pixels go to
// Rle8Blt, BmfFnt_t::DrawTxt and DrawLine as they are. (The 3-byte pixel of BitBlt is PxFmt888_t
// in ras/ztbitblt.h.)
#pragma once

#include <cstddef>
#include <cstdint>

namespace zt::ras {

// One pixel in memory order red, green, blue, alpha (a little-endian word 0xAABBGGRR). What the
// fourth byte means is the user's: the RLE8 encoder takes 0 as transparent, the surface client
// does not present it.
struct PxFmt8888_t {
  std::uint8_t m_R;  // red
  std::uint8_t m_G;  // green
  std::uint8_t m_B;  // blue
  std::uint8_t m_A;  // alpha, or the fourth byte
};

static_assert(sizeof(PxFmt8888_t) == 4, "a 32-bit pixel has no padding");
static_assert(alignof(PxFmt8888_t) == 1, "a 32-bit pixel lies at any byte address");
static_assert(offsetof(PxFmt8888_t, m_R) == 0 && offsetof(PxFmt8888_t, m_G) == 1 &&
                  offsetof(PxFmt8888_t, m_B) == 2 && offsetof(PxFmt8888_t, m_A) == 3,
              "bytes in memory order red, green, blue, alpha");

}  // namespace zt::ras
