// SPDX-License-Identifier: Zlib
// Win32 presentation of the surface client: one scaled block copy with StretchDIBits, straight
// from the pixels, described by a static buffer so that a draw allocates nothing. Scaled by
// nearest neighbour (COLORONCOLOR), like the X11 build.
#include <windows.h>

#include <cstddef>

#include "rap/detail/ztsurfcl_platform.h"
#include "sys/ztassert.h"

namespace zt::rap::surfcl {

static_assert(sizeof(BITMAPINFOHEADER) == 40 && offsetof(BITMAPINFOHEADER, biHeight) == 8 &&
              offsetof(BITMAPINFOHEADER, biCompression) == 16 && BI_BITFIELDS == 3);

namespace {
// Shared by every surface client of the process and rewritten on every draw: draws must not
// run concurrently.
alignas(BITMAPINFO) uint8_t g_abBmpInfo[kBmpInfoLen];
}  // namespace

namespace platform {

void Present(HWND hWnd, const SurfCl_t::PxFmt8888_t* pPx, int nSurfW, int nSurfH, int nClW,
             int nClH) {
  HDC hDC = ::GetDC(hWnd);
  ZT_CHECK(hDC);
  DescribeSurface(g_abBmpInfo, nSurfW, nSurfH);
  // Shrinking by plain pixel choice, as the X11 build does: the default mode (BLACKONWHITE) ANDs
  // the dropped pixels into the kept ones, which darkens and speckles the picture.
  ::SetStretchBltMode(hDC, COLORONCOLOR);
  // The result is not used: a failed copy leaves the previous picture.
  ::StretchDIBits(hDC, 0, 0, nClW, nClH, 0, 0, nSurfW, nSurfH, pPx,
                  reinterpret_cast<const BITMAPINFO*>(g_abBmpInfo), DIB_RGB_COLORS, SRCCOPY);
  ::ReleaseDC(hWnd, hDC);
}

}  // namespace platform
}  // namespace zt::rap::surfcl
