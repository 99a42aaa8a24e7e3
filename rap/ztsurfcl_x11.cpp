// SPDX-License-Identifier: Zlib
// X11 presentation of the surface client: the pixels are converted and scaled into an image of
// the client size in the display's format and put into the window: through shared memory
// (MIT-SHM) when the server offers it, else with XPutImage. The image and the scaling tables are
// kept while the sizes stay the same, so a steady draw allocates nothing.
#include "rap/detail/ztsurfcl_x11.h"

#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdio>
#include <cstring>

#include "rap/detail/ztdisplay_x11.h"
#include "rap/detail/ztsurfcl_platform.h"
#include "rap/detail/ztwinapp_x11.h"

namespace zt::rap::surfcl {

namespace {
constexpr bool kLittleEndian = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;
}  // namespace

namespace x11 {

namespace {
// Surface words 0xAABBGGRR become 0x00RRGGBB: red and blue swap places. Whole words, a loop the
// compiler vectorises.
void ConvertBgrxRow(const uint8_t* pIn, uint32_t* pOut, int nCount) {
  for (int x = 0; x < nCount; ++x) {
    uint32_t uPx;
    std::memcpy(&uPx, pIn + 4 * x, 4);
    pOut[x] = (uPx & 0xFF00u) | (uPx & 0xFFu) << 16 | (uPx >> 16 & 0xFFu);
  }
}
}  // namespace

bool Blitter_t::SetFormat(const PxFormat_t& Fmt) {
  if (Fmt.m_nBpp != 16 && Fmt.m_nBpp != 24 && Fmt.m_nBpp != 32) return false;
  const uint32_t auMasks[3] = {Fmt.m_uRedMask, Fmt.m_uGreenMask, Fmt.m_uBlueMask};
  xdisplay::Channel_t aChannels[3];
  for (int i = 0; i < 3; ++i) {
    if (!xdisplay::ChannelOf(auMasks[i], &aChannels[i]) ||
        aChannels[i].m_nShift + aChannels[i].m_nBits > Fmt.m_nBpp)
      return false;
    for (int j = i + 1; j < 3; ++j)
      if (auMasks[i] & auMasks[j]) return false;  // overlapping channels
  }
  for (int i = 0; i < 3; ++i)
    for (int v = 0; v < 256; ++v)
      m_auLut[i][v] = xdisplay::ChannelValue(static_cast<uint8_t>(v), aChannels[i]);
  m_Fmt = Fmt;
  m_bBgrx = Fmt.m_nBpp == 32 && Fmt.m_uRedMask == 0xFF0000u && Fmt.m_uGreenMask == 0xFF00u &&
            Fmt.m_uBlueMask == 0xFFu;
  return true;
}

void Blitter_t::SetSizes(int nSurfW, int nSurfH, int nClW, int nClH) {
  if (nSurfW == m_nSurfW && nSurfH == m_nSurfH && nClW == m_nClW && nClH == m_nClH) return;
  m_nSurfW = nSurfW;
  m_nSurfH = nSurfH;
  m_nClW = nClW;
  m_nClH = nClH;
  auto Map = [](std::vector<int>& vMap, int nSrc, int nDst) {
    vMap.resize(static_cast<size_t>(nDst > 0 ? nDst : 0));
    for (int i = 0; i < nDst; ++i)
      vMap[static_cast<size_t>(i)] = static_cast<int>(static_cast<int64_t>(i) * nSrc / nDst);
  };
  Map(m_vCols, nSurfW, nClW);
  Map(m_vRows, nSurfH, nClH);
  m_vRowBuf.resize(static_cast<size_t>(nSurfW > 0 ? nSurfW : 0));
}

void Blitter_t::Blit(const SurfCl_t::PxFmt8888_t* pSrc, uint8_t* pDst, int nPitch) const {
  // Sizes in locals: stores through the pixel pointers could otherwise alias the members and
  // keep the loops from being vectorised.
  const int nClW = m_nClW;
  const int nSurfW = m_nSurfW;
  const int* pnCols = m_vCols.data();
  const size_t nRowBytes = static_cast<size_t>(nClW) * static_cast<size_t>(m_Fmt.m_nBpp / 8);
  const bool bIdentityCols = nClW == nSurfW;
  for (int y = 0; y < m_nClH; ++y) {
    uint8_t* pRow = pDst + static_cast<ptrdiff_t>(y) * nPitch;
    const int nSrcY = m_vRows[static_cast<size_t>(y)];
    if (y > 0 && nSrcY == m_vRows[static_cast<size_t>(y) - 1]) {  // stretched: same row again
      std::memcpy(pRow, pRow - nPitch, nRowBytes);
      continue;
    }
    const SurfCl_t::PxFmt8888_t* pSrcRow = pSrc + static_cast<ptrdiff_t>(nSrcY) * nSurfW;
    if (m_bBgrx && bIdentityCols) {
      ConvertBgrxRow(reinterpret_cast<const uint8_t*>(pSrcRow), reinterpret_cast<uint32_t*>(pRow),
                     nClW);
    } else if (m_bBgrx) {
      // Scaled: the source row converted once, then picked from by column.
      uint32_t* pConv = m_vRowBuf.data();
      ConvertBgrxRow(reinterpret_cast<const uint8_t*>(pSrcRow), pConv, nSurfW);
      uint32_t* pOut = reinterpret_cast<uint32_t*>(pRow);
      for (int x = 0; x < nClW; ++x) pOut[x] = pConv[pnCols[x]];
    } else if (m_Fmt.m_nBpp == 32) {
      uint32_t* pOut = reinterpret_cast<uint32_t*>(pRow);
      for (int x = 0; x < nClW; ++x) pOut[x] = Convert(pSrcRow[pnCols[x]]);
    } else if (m_Fmt.m_nBpp == 24) {
      // Packed: the pixel's three bytes, lowest first, as the image is in host order on a
      // little-endian host; a big-endian host puts the highest first.
      for (int x = 0; x < nClW; ++x) {
        const uint32_t uPx = Convert(pSrcRow[pnCols[x]]);
        uint8_t* pOut = pRow + 3 * static_cast<ptrdiff_t>(x);
        if (kLittleEndian) {
          pOut[0] = static_cast<uint8_t>(uPx);
          pOut[1] = static_cast<uint8_t>(uPx >> 8);
          pOut[2] = static_cast<uint8_t>(uPx >> 16);
        } else {
          pOut[0] = static_cast<uint8_t>(uPx >> 16);
          pOut[1] = static_cast<uint8_t>(uPx >> 8);
          pOut[2] = static_cast<uint8_t>(uPx);
        }
      }
    } else {
      uint16_t* pOut = reinterpret_cast<uint16_t*>(pRow);
      for (int x = 0; x < nClW; ++x)
        pOut[x] = static_cast<uint16_t>(Convert(pSrcRow[pnCols[x]]));
    }
  }
}

}  // namespace x11

namespace {

bool g_bShmFailed = false;  // set by the error handler while an attachment is tried
int NoteShmError(Display*, XErrorEvent*) {
  g_bShmFailed = true;
  return 0;
}

// One window per process, so one presentation state, shared like the Win32 bitmap description.
// The image lives in memory shared with the server (MIT-SHM) when it offers that and can attach
// it (not over the network); otherwise in our own buffer, sent with each XPutImage.
struct Presenter_t {
  Display* m_pDpy = nullptr;
  GC m_hGc = nullptr;
  bool m_bFormatOk = false;
  bool m_bShm = false;         // the server offers shared images; false after a failed attach
  XShmSegmentInfo m_Shm = {};  // the segment of the current image, when shared
  bool m_bShmBusy = false;     // a shared put was sent; the server may still be reading it
  XImage* m_pImg = nullptr;
  std::vector<uint32_t> m_vBuf;  // the image's pixels (32-bit aligned rows), when not shared
  x11::Blitter_t m_Blitter;

  void FreeImage() {
    if (!m_pImg) return;
    if (m_Shm.shmaddr) {
      XSync(m_pDpy, False);  // the server is done with it
      XShmDetach(m_pDpy, &m_Shm);
      XDestroyImage(m_pImg);
      shmdt(m_Shm.shmaddr);
      m_Shm = {};
    } else {
      m_pImg->data = nullptr;  // the buffer is ours
      XDestroyImage(m_pImg);
    }
    m_pImg = nullptr;
    m_bShmBusy = false;
  }

  // A shared image of the client size; null (and no more tries) when the server cannot attach.
  XImage* ShmImage(int nClW, int nClH) {
    const int nScreen = DefaultScreen(m_pDpy);
    XImage* pImg = XShmCreateImage(m_pDpy, DefaultVisual(m_pDpy, nScreen),
                                   static_cast<unsigned>(DefaultDepth(m_pDpy, nScreen)), ZPixmap,
                                   nullptr, &m_Shm, static_cast<unsigned>(nClW),
                                   static_cast<unsigned>(nClH));
    if (!pImg) return nullptr;
    m_Shm.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(pImg->bytes_per_line) * nClH,
                         IPC_CREAT | 0600);
    void* pAddr = m_Shm.shmid >= 0 ? shmat(m_Shm.shmid, nullptr, 0) : reinterpret_cast<void*>(-1);
    if (pAddr == reinterpret_cast<void*>(-1)) {
      if (m_Shm.shmid >= 0) shmctl(m_Shm.shmid, IPC_RMID, nullptr);
      XDestroyImage(pImg);
      m_Shm = {};
      return nullptr;
    }
    m_Shm.shmaddr = pImg->data = static_cast<char*>(pAddr);
    m_Shm.readOnly = False;
    // A server elsewhere cannot attach: the error comes back, caught here, not by the default
    // handler.
    XSync(m_pDpy, False);
    g_bShmFailed = false;
    XErrorHandler pfnPrev = XSetErrorHandler(NoteShmError);
    const bool bAttached = XShmAttach(m_pDpy, &m_Shm) && (XSync(m_pDpy, False), !g_bShmFailed);
    XSetErrorHandler(pfnPrev);
    shmctl(m_Shm.shmid, IPC_RMID, nullptr);  // goes once both sides have detached
    if (!bAttached) {
      XDestroyImage(pImg);
      shmdt(m_Shm.shmaddr);
      m_Shm = {};
      return nullptr;
    }
    return pImg;
  }

  bool Init(Window Win) {
    if (m_pDpy) return m_bFormatOk;
    m_pDpy = winapp::x11::GetDisplay();
    if (!m_pDpy) return false;
    const int nScreen = DefaultScreen(m_pDpy);
    Visual* pVisual = DefaultVisual(m_pDpy, nScreen);
    const int nDepth = DefaultDepth(m_pDpy, nScreen);
    int nBpp = 0;
    int nFormats = 0;
    XPixmapFormatValues* pFormats = XListPixmapFormats(m_pDpy, &nFormats);
    for (int i = 0; i < nFormats; ++i)
      if (pFormats[i].depth == nDepth) nBpp = pFormats[i].bits_per_pixel;
    if (pFormats) XFree(pFormats);
    xdisplay::Channel_t aChannels[3];
    m_bFormatOk = xdisplay::ChannelsOf(pVisual, aChannels) &&
                  m_Blitter.SetFormat({nBpp, static_cast<uint32_t>(pVisual->red_mask),
                                       static_cast<uint32_t>(pVisual->green_mask),
                                       static_cast<uint32_t>(pVisual->blue_mask)});
    if (!m_bFormatOk) {
      // Nothing is shown, and the program goes on: said once, not on every draw.
      std::fprintf(stderr,
                   "%s: the surface cannot be shown on this display (depth %d, %d bits per "
                   "pixel, no true-colour visual it can write)\n",
                   program_invocation_short_name, nDepth, nBpp);
      return false;
    }
    m_hGc = XCreateGC(m_pDpy, Win, 0, nullptr);
    m_bShm = XShmQueryExtension(m_pDpy);
    return true;
  }

  // The image of the client size, kept while that size stays.
  XImage* Image(int nClW, int nClH) {
    if (m_pImg && m_pImg->width == nClW && m_pImg->height == nClH) return m_pImg;
    FreeImage();
    if (m_bShm) {
      m_pImg = ShmImage(nClW, nClH);
      if (m_pImg) return m_pImg;
      m_bShm = false;  // not again: the plain image from now on
    }
    const int nScreen = DefaultScreen(m_pDpy);
    const int nDepth = DefaultDepth(m_pDpy, nScreen);
    m_pImg = XCreateImage(m_pDpy, DefaultVisual(m_pDpy, nScreen), static_cast<unsigned>(nDepth),
                          ZPixmap, 0, nullptr, static_cast<unsigned>(nClW),
                          static_cast<unsigned>(nClH), 32, 0);
    if (!m_pImg) return nullptr;
    m_vBuf.assign((static_cast<size_t>(m_pImg->bytes_per_line) * static_cast<size_t>(nClH) + 3) / 4, 0);
    m_pImg->data = reinterpret_cast<char*>(m_vBuf.data());
    // Pixels are written as host words; Xlib reorders them for the server when needed.
    m_pImg->byte_order = kLittleEndian ? LSBFirst : MSBFirst;
    return m_pImg;
  }
};

Presenter_t g_Presenter;

}  // namespace

namespace platform {

void Present(HWND hWnd, const SurfCl_t::PxFmt8888_t* pPx, int nSurfW, int nSurfH, int nClW,
             int nClH) {
  const Window Win = winapp::x11::WindowOf(hWnd);
  if (!g_Presenter.Init(Win) || nClW <= 0 || nClH <= 0) return;  // nothing to show on
  XImage* pImg = g_Presenter.Image(nClW, nClH);
  if (!pImg) return;
  Presenter_t& P = g_Presenter;
  // A shared image is read by the server when it gets to the put: the previous one must be
  // done before the pixels change. The wait comes as late as possible, so the server works on
  // one frame while the program renders the next.
  if (P.m_bShmBusy) XSync(P.m_pDpy, False);
  P.m_Blitter.SetSizes(nSurfW, nSurfH, nClW, nClH);
  P.m_Blitter.Blit(pPx, reinterpret_cast<uint8_t*>(pImg->data), pImg->bytes_per_line);
  if (P.m_Shm.shmaddr) {
    XShmPutImage(P.m_pDpy, Win, P.m_hGc, pImg, 0, 0, 0, 0, static_cast<unsigned>(nClW),
                 static_cast<unsigned>(nClH), False);
    XFlush(P.m_pDpy);
    P.m_bShmBusy = true;
  } else {
    XPutImage(P.m_pDpy, Win, P.m_hGc, pImg, 0, 0, 0, 0, static_cast<unsigned>(nClW),
              static_cast<unsigned>(nClH));
  }
}

}  // namespace platform
}  // namespace zt::rap::surfcl
