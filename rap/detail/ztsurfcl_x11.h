// SPDX-License-Identifier: Zlib
// Internal to the X11 presentation of the surface client: conversion of the surface's pixels
// (red in byte 0) into the display's pixel format, scaled to the client area by nearest
// neighbour. Plain logic, kept apart from the Xlib calls.
#pragma once

#include <cstdint>
#include <vector>

#include "rap/ztsurfcl.h"

namespace zt::rap::surfcl::x11 {

// A true-colour pixel format: 16, 24 (packed, three bytes) or 32 bits per pixel in host byte
// order; each channel mask one run of up to 16 bits (8 at 24-bit depth, 10 at 30-bit depth).
struct PxFormat_t {
  int m_nBpp;
  uint32_t m_uRedMask;
  uint32_t m_uGreenMask;
  uint32_t m_uBlueMask;
};

class Blitter_t {
 public:
  // False for a format it cannot write (the caller then has nothing to show).
  bool SetFormat(const PxFormat_t& Fmt);
  // Source and destination sizes; the scaling tables are rebuilt only when they change.
  void SetSizes(int nSurfW, int nSurfH, int nClW, int nClH);
  // Writes nClW x nClH pixels, rows nPitch bytes apart. Destination column x shows source column
  // x * nSurfW / nClW (rows likewise).
  void Blit(const SurfCl_t::PxFmt8888_t* pSrc, uint8_t* pDst, int nPitch) const;

 private:
  uint32_t Convert(const SurfCl_t::PxFmt8888_t& Px) const {
    return m_auLut[0][Px.m_R] | m_auLut[1][Px.m_G] | m_auLut[2][Px.m_B];
  }

  PxFormat_t m_Fmt = {0, 0, 0, 0};
  uint32_t m_auLut[3][256] = {};  // each channel's 8-bit values, in place in the pixel
  bool m_bBgrx = false;  // 32 bits, red 0xFF0000, green 0xFF00, blue 0xFF: the common case
  int m_nSurfW = -1, m_nSurfH = -1, m_nClW = -1, m_nClH = -1;
  std::vector<int> m_vCols;  // source column of each destination column
  std::vector<int> m_vRows;  // source row of each destination row
  mutable std::vector<uint32_t> m_vRowBuf;  // one converted source row, when scaling
};

}  // namespace zt::rap::surfcl::x11
