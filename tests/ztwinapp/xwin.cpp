// SPDX-License-Identifier: Zlib
// Small X11 helper of the native windowed drives, for what xdotool does not do here.
//   xwin close <window-id>         sends the window manager's close request (WM_DELETE_WINDOW),
//                                  what a close button does under a window manager
//   xwin decorations <window-id>   prints "decorations: <n>" from the Motif hints (1 framed,
//                                  0 borderless), or "decorations: none" without them
//   xwin rect <window-id>          prints "l t r b" of the window in root coordinates, wherever
//                                  a window manager has put it (into its frame)
//   xwin shot <file.ppm>           writes the whole screen as an 8-bit RGB image, each channel
//                                  taken from the visual's masks at any depth: the top 8 bits
//                                  of wider channels, narrower ones with their bits repeated
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// One channel of a pixel value as 8 bits.
unsigned Channel8(unsigned long uPx, unsigned long uMask) {
  if (!uMask) return 0;
  int nShift = 0;
  while (!(uMask >> nShift & 1u)) ++nShift;
  int nBits = 0;
  while (uMask >> (nShift + nBits) & 1u) ++nBits;
  unsigned uValue = static_cast<unsigned>((uPx & uMask) >> nShift);
  if (nBits >= 8) return uValue >> (nBits - 8);
  unsigned uOut = 0;
  for (int nHave = 0; nHave < 8; nHave += nBits) uOut = uOut << nBits | uValue;
  return uOut >> ((8 + nBits - 1) / nBits * nBits - 8);
}

int Shot(Display* pDpy, const char* pszFile) {
  const Window Root = DefaultRootWindow(pDpy);
  XWindowAttributes Attr = {};
  XGetWindowAttributes(pDpy, Root, &Attr);
  XImage* pImg = XGetImage(pDpy, Root, 0, 0, static_cast<unsigned>(Attr.width),
                           static_cast<unsigned>(Attr.height), AllPlanes, ZPixmap);
  FILE* pFile = pImg ? std::fopen(pszFile, "wb") : nullptr;
  if (!pFile) {
    std::fprintf(stderr, "xwin: no screenshot into %s\n", pszFile);
    if (pImg) XDestroyImage(pImg);
    return 1;
  }
  const Visual* pVisual = Attr.visual;
  std::fprintf(pFile, "P6\n%d %d\n255\n", Attr.width, Attr.height);
  for (int y = 0; y < Attr.height; ++y)
    for (int x = 0; x < Attr.width; ++x) {
      const unsigned long uPx = XGetPixel(pImg, x, y);
      std::fputc(static_cast<int>(Channel8(uPx, pVisual->red_mask)), pFile);
      std::fputc(static_cast<int>(Channel8(uPx, pVisual->green_mask)), pFile);
      std::fputc(static_cast<int>(Channel8(uPx, pVisual->blue_mask)), pFile);
    }
  std::fclose(pFile);
  XDestroyImage(pImg);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: xwin close|decorations|rect <window-id> | shot <file.ppm>\n");
    return 2;
  }
  Display* pDpy = XOpenDisplay(nullptr);
  if (!pDpy) {
    std::fprintf(stderr, "xwin: no display\n");
    return 1;
  }
  if (std::strcmp(argv[1], "shot") == 0) {
    const int nExit = Shot(pDpy, argv[2]);
    XCloseDisplay(pDpy);
    return nExit;
  }
  const Window Win = std::strtoul(argv[2], nullptr, 0);
  int nExit = 0;
  if (std::strcmp(argv[1], "close") == 0) {
    XEvent ev = {};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = Win;
    ev.xclient.message_type = XInternAtom(pDpy, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = static_cast<long>(XInternAtom(pDpy, "WM_DELETE_WINDOW", False));
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent(pDpy, Win, False, NoEventMask, &ev);
  } else if (std::strcmp(argv[1], "decorations") == 0) {
    const Atom aMotif = XInternAtom(pDpy, "_MOTIF_WM_HINTS", False);
    Atom aType = None;
    int nFormat = 0;
    unsigned long uItems = 0, uAfter = 0;
    unsigned char* pData = nullptr;
    if (XGetWindowProperty(pDpy, Win, aMotif, 0, 5, False, AnyPropertyType, &aType, &nFormat,
                           &uItems, &uAfter, &pData) == Success && pData && uItems >= 3) {
      std::printf("decorations: %ld\n", reinterpret_cast<long*>(pData)[2]);
    } else {
      std::printf("decorations: none\n");
    }
    if (pData) XFree(pData);
  } else if (std::strcmp(argv[1], "rect") == 0) {
    XWindowAttributes Attr = {};
    int nX = 0, nY = 0;
    Window Child = 0;
    if (XGetWindowAttributes(pDpy, Win, &Attr) &&
        XTranslateCoordinates(pDpy, Win, DefaultRootWindow(pDpy), 0, 0, &nX, &nY, &Child)) {
      std::printf("%d %d %d %d\n", nX, nY, nX + Attr.width, nY + Attr.height);
    } else {
      std::fprintf(stderr, "xwin: no window %s\n", argv[2]);
      nExit = 1;
    }
  } else {
    std::fprintf(stderr, "xwin: unknown command \"%s\"\n", argv[1]);
    nExit = 2;
  }
  XCloseDisplay(pDpy);
  return nExit;
}
