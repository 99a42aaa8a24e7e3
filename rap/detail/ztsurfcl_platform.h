// SPDX-License-Identifier: Zlib
// The presentation call of the surface client; one implementation per backend
// (ztsurfcl_win32.cpp, ztsurfcl_x11.cpp).
#pragma once

#include <cstdint>

#include "rap/ztsurfcl.h"

namespace zt::rap::surfcl {

// Size of the bitmap description handed to the platform: the 40-byte header, then the red,
// green and blue masks; the rest is zero.
constexpr int kBmpInfoLen = 60;

// Writes the description of an nSurfW × nSurfH top-down surface into pbInfo (kBmpInfoLen bytes,
// zeroed first): header size 40, width, negative height, 1 plane, 32 bits, BI_BITFIELDS, then the
// masks 0x000000FF, 0x0000FF00, 0x00FF0000. All fields little-endian.
void DescribeSurface(uint8_t* pbInfo, int nSurfW, int nSurfH);

namespace platform {

// Shows the nSurfW × nSurfH pixels scaled to the whole nClW × nClH client area of hWnd.
void Present(HWND hWnd, const SurfCl_t::PxFmt8888_t* pPx, int nSurfW, int nSurfH, int nClW,
             int nClH);

}  // namespace platform
}  // namespace zt::rap::surfcl
