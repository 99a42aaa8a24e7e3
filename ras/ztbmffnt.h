// BMF bitmap fonts (version 17): loads a font file and draws narrow text with it into a
// caller-owned buffer of 32-bit pixels (bytes red, green, blue, alpha).
//
// The font keeps the whole file in memory; glyph pixels are palette indices, 0 transparent.
// A drawn pixel of palette colour (r, g, b), each 0..63, becomes 4r, 4g, 4b, 255; transparent
// pixels leave the destination untouched. Pixels are copied, never blended.
//
// Bad files leave the font invalid (IsValid() false) after a check report (what the runtime
// does after that report is the runtime's; see sys/ztassert.h):
//   "0 && "Wrong BMF identifier!"", "0 && "Wrong BMF version!"", "!Data.empty()", and
//   "0 && "Truncated BMF file!"" when the header, palette, info text, glyph count, a glyph record
//   or its pixels run past the end of the file (a glyph count larger than the records present
//   is such a case). A glyph whose pixels name a colour past the palette is dropped with the
//   report "0 && "BMF glyph colour outside the palette!"", as if its record were not in the
//   file: the rest of the font stays usable. Nothing outside the file bytes or the palette is
//   ever read. Only the first 16,583,945 bytes of a file (the most a BMF file can use) are read.
//
// DrawTxt(x, y, pszText, pDst, nDstW, nDstH, nClipX0, nClipY0, nClipX1, nClipY1):
//   (x, y) is the text origin in the destination. Each glyph's top-left pixel lands at
//   (x + pen + its x offset, y + line offset + its y offset); the pen then moves by the glyph's
//   advance + the font's add-space. Characters without a glyph draw nothing and do not move the
//   pen.
//   The last four arguments are a half-open clip rectangle [nClipX0, nClipX1) x
//   [nClipY0, nClipY1) in destination coordinates, as for the blitters: -1 as right or bottom
//   end stands for nDstW or nDstH; any other value is taken literally, and the rectangle is
//   always cut to the destination, so (-1, -1, -1, -1) and (0, 0, -1, -1) both select all of
//   it. No pixel is ever written outside 0..nDstW-1 x 0..nDstH-1 or outside the clip,
//   wherever the text is placed.
//   Newline: only a font with a glyph for code 10 breaks lines (pen back to 0, line offset +
//   line height; nothing drawn); in other fonts a newline is skipped like any missing glyph.
//   The font bringn12.bmf of this project has such a glyph.
//
//   zt::ras::BmfFnt_t Fnt("bringn12.bmf");
//   Fnt.DrawTxt(8, 8, "Score: 120", pScreen, 640, 480, 0, 0, -1, -1);
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "ras/ztpixel.h"

namespace zt::ras {

class BmfFntImpl_t;

// A BMF font (version 17) loaded whole, drawing narrow text into 32-bit pixels.
class BmfFnt_t {
 public:
  // Loads the font file pszFile (narrow path, opened in "rb" mode).
  explicit BmfFnt_t(const char* pszFile);
  // Loads a font from nSize bytes at pData (a file image already in memory); the bytes are
  // copied into the font.
  BmfFnt_t(const void* pData, std::size_t nSize);
  ~BmfFnt_t();
  BmfFnt_t(const BmfFnt_t&) = delete;
  BmfFnt_t& operator=(const BmfFnt_t&) = delete;
  // Moving hands the state over; the moved-from object is left without one: IsValid() false,
  // every other operation reports the implementation guard and does nothing. Copies: none.
  BmfFnt_t(BmfFnt_t&& Other) noexcept;
  BmfFnt_t& operator=(BmfFnt_t&& Other) noexcept;

  // True when the font holds file bytes.
  bool IsValid() const;

  // Draws pszText at (x, y) into nDstW x nDstH pixels at pDst, cut to the clip rectangle (see
  // the top of this file).
  void DrawTxt(int x, int y, const char* pszText, std::uint32_t* pDst, int nDstW, int nDstH,
               int nClipX0, int nClipY0, int nClipX1, int nClipY1) const;
  // The same into pixels of the shared 32-bit type (a surface client's, say). A template only so
  // that a null destination still names the word overload unambiguously.
  template <typename Px_T, typename = std::enable_if_t<std::is_same_v<Px_T, PxFmt8888_t>>>
  void DrawTxt(int x, int y, const char* pszText, Px_T* pDst, int nDstW, int nDstH, int nClipX0,
               int nClipY0, int nClipX1, int nClipY1) const {
    DrawPx(x, y, pszText, pDst, nDstW, nDstH, nClipX0, nClipY0, nClipX1, nClipY1);
  }

 private:
  void DrawPx(int x, int y, const char* pszText, PxFmt8888_t* pDst, int nDstW, int nDstH,
              int nClipX0, int nClipY0, int nClipX1, int nClipY1) const;

  BmfFntImpl_t* m_pImpl;
};

}  // namespace zt::ras
