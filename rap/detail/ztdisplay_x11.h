// SPDX-License-Identifier: Zlib
// Internal to the X11 backends of the window application, the surface client and the console:
// what they share about the display. Plain header, no state.
//   - the one line said when there is no display to open;
//   - colours as pixel values of a true-colour visual, from its channel masks (any depth: 16,
//     24, 30 bits), so that the same colour shows whatever the display's format;
//   - the frame a window manager puts around a top-level window, and its iconic state.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>

namespace zt::rap::xdisplay {

// "<program>: cannot open display "<name>"" on standard error (the name from DISPLAY).
inline void ReportNoDisplay() {
  const char* pszName = ::XDisplayName(nullptr);
  if (pszName && *pszName)
    std::fprintf(stderr, "%s: cannot open display \"%s\"\n", program_invocation_short_name,
                 pszName);
  else
    std::fprintf(stderr, "%s: cannot open display (DISPLAY is not set)\n",
                 program_invocation_short_name);
}

// One colour channel of a pixel: the mask's lowest bit and its width.
struct Channel_t {
  int m_nShift = 0;
  int m_nBits = 0;
};

// The channel of a mask; false for an empty mask, one split in parts, or one wider than 16 bits.
inline bool ChannelOf(uint32_t uMask, Channel_t* pChannel) {
  if (!uMask) return false;
  int nShift = 0;
  while (!(uMask & 1u)) {
    uMask >>= 1;
    ++nShift;
  }
  int nBits = 0;
  while (uMask & 1u) {
    uMask >>= 1;
    ++nBits;
  }
  if (uMask || nBits > 16) return false;
  *pChannel = {nShift, nBits};
  return true;
}

// An 8-bit value in the channel, in place: fewer bits keep the high ones; more bits repeat the
// value's high bits below it, so that 255 fills the channel (white stays white at 10 bits).
inline uint32_t ChannelValue(uint8_t bValue, const Channel_t& Channel) {
  uint32_t uValue = bValue;
  if (Channel.m_nBits <= 8) {
    uValue >>= 8 - Channel.m_nBits;
  } else {
    uint32_t uWide = 0;
    for (int nHave = 0; nHave < Channel.m_nBits; nHave += 8)
      uWide = uWide << 8 | uValue;  // 8, 16 or 24 bits of repeats, cut down below
    const int nHave = (Channel.m_nBits + 7) / 8 * 8;
    uValue = uWide >> (nHave - Channel.m_nBits);
  }
  return uValue << Channel.m_nShift;
}

// The three channels of a visual; false unless it is a true-colour or direct-colour visual whose
// masks are single runs of up to 16 bits.
inline bool ChannelsOf(const Visual* pVisual, Channel_t aChannels[3]) {
  if (!pVisual || (pVisual->c_class != TrueColor && pVisual->c_class != DirectColor)) return false;
  return ChannelOf(static_cast<uint32_t>(pVisual->red_mask), &aChannels[0]) &&
         ChannelOf(static_cast<uint32_t>(pVisual->green_mask), &aChannels[1]) &&
         ChannelOf(static_cast<uint32_t>(pVisual->blue_mask), &aChannels[2]);
}

// The pixel value of the colour 0xRRGGBB in the screen's default visual: from the channel masks
// on a true-colour display, otherwise the nearest colour the default colour map can give
// (black when it cannot).
inline unsigned long PixelOf(Display* pDpy, uint32_t uRgb) {
  const int nScreen = DefaultScreen(pDpy);
  Visual* pVisual = DefaultVisual(pDpy, nScreen);
  const uint8_t abRgb[3] = {static_cast<uint8_t>(uRgb >> 16), static_cast<uint8_t>(uRgb >> 8),
                            static_cast<uint8_t>(uRgb)};
  Channel_t aChannels[3];
  if (pVisual->c_class == TrueColor && ChannelsOf(pVisual, aChannels))
    return ChannelValue(abRgb[0], aChannels[0]) | ChannelValue(abRgb[1], aChannels[1]) |
           ChannelValue(abRgb[2], aChannels[2]);
  XColor Colour = {};
  Colour.red = static_cast<unsigned short>(abRgb[0] * 257);
  Colour.green = static_cast<unsigned short>(abRgb[1] * 257);
  Colour.blue = static_cast<unsigned short>(abRgb[2] * 257);
  Colour.flags = DoRed | DoGreen | DoBlue;
  if (::XAllocColor(pDpy, DefaultColormap(pDpy, nScreen), &Colour)) return Colour.pixel;
  return BlackPixel(pDpy, nScreen);
}

// The frame's widths left, right, top and bottom, as the window manager publishes them; false
// (all zero) while it has published none, or without a window manager.
inline bool FrameExtents(Display* pDpy, Window Win, long alExtents[4]) {
  alExtents[0] = alExtents[1] = alExtents[2] = alExtents[3] = 0;
  Atom aType = None;
  int nFormat = 0;
  unsigned long uItems = 0, uAfter = 0;
  unsigned char* pData = nullptr;
  const bool bGot =
      ::XGetWindowProperty(pDpy, Win, ::XInternAtom(pDpy, "_NET_FRAME_EXTENTS", False), 0, 4, False,
                           XA_CARDINAL, &aType, &nFormat, &uItems, &uAfter, &pData) == Success &&
      pData && nFormat == 32 && uItems == 4;
  if (bGot)
    for (int i = 0; i < 4; ++i) alExtents[i] = reinterpret_cast<const long*>(pData)[i];
  if (pData) ::XFree(pData);
  return bGot;
}

// Asks the window manager to publish the frame extents of a window it has not framed yet; the
// answer comes as a property change of _NET_FRAME_EXTENTS. Without a window manager nothing
// listens.
inline void RequestFrameExtents(Display* pDpy, Window Win) {
  XEvent Ev = {};
  Ev.xclient.type = ClientMessage;
  Ev.xclient.window = Win;
  Ev.xclient.message_type = ::XInternAtom(pDpy, "_NET_REQUEST_FRAME_EXTENTS", False);
  Ev.xclient.format = 32;
  ::XSendEvent(pDpy, DefaultRootWindow(pDpy), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &Ev);
}

// True when the window manager holds the window iconified (its WM_STATE is IconicState).
inline bool IsIconic(Display* pDpy, Window Win) {
  const Atom aState = ::XInternAtom(pDpy, "WM_STATE", False);
  Atom aType = None;
  int nFormat = 0;
  unsigned long uItems = 0, uAfter = 0;
  unsigned char* pData = nullptr;
  const bool bIconic = ::XGetWindowProperty(pDpy, Win, aState, 0, 2, False, aState, &aType, &nFormat,
                                            &uItems, &uAfter, &pData) == Success &&
                       pData && nFormat == 32 && uItems >= 1 &&
                       reinterpret_cast<const long*>(pData)[0] == IconicState;
  if (pData) ::XFree(pData);
  return bIconic;
}

}  // namespace zt::rap::xdisplay
