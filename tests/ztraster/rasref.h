// Plain references for the raster tests and the fuzz target: per-pixel drawing of a sprite and
// of a bit-block transfer, and a check of every rule of the RLE8 stream format.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "ras/ztrle8enc.h"

namespace zt::test {

using Px8888_t = zt::ras::Rle8Enc_t::PxFmt8888_t;

inline std::uint32_t Word(const Px8888_t& Px) {
  std::uint32_t u;
  std::memcpy(&u, &Px, 4);
  return u;
}

struct Clip_t {
  int x0, y0, x1, y1;  // as passed: -1 in x1 / y1 stands for the destination size
};

// The destination columns [x0, x1) and rows [y0, y1) that a w x h region at (x, y) covers
// inside the clip rectangle, the clip first cut to the destination. In 64 bits, so that every int
// argument counts as given.
struct Span_t {
  std::int64_t x0, y0, x1, y1;
  bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

inline Span_t Covered(int nDstW, int nDstH, int x, int y, std::int64_t w, std::int64_t h,
                      Clip_t Clip) {
  const std::int64_t cx1 = Clip.x1 == -1 ? nDstW : Clip.x1, cy1 = Clip.y1 == -1 ? nDstH : Clip.y1;
  return {std::max<std::int64_t>({Clip.x0, 0, x}), std::max<std::int64_t>({Clip.y0, 0, y}),
          std::min<std::int64_t>({cx1, nDstW, x + w}), std::min<std::int64_t>({cy1, nDstH, y + h})};
}

// Draws the opaque pixels of the first nH rows of the w x h image at (nDstX, nDstY), one by
// one, where they fall inside the clip rectangle and the destination; nothing when the nW x nH
// region is cut away.
inline void ReferenceSprite(const std::vector<Px8888_t>& Img, int w, int h, int nW, int nH,
                            std::vector<std::uint32_t>& Dst, int nDstW, int nDstH, int nDstX,
                            int nDstY, Clip_t Clip) {
  if (Covered(nDstW, nDstH, nDstX, nDstY, nW, nH, Clip).Empty()) return;
  const Span_t S = Covered(nDstW, nDstH, nDstX, nDstY, w, nH < h ? nH : h, Clip);
  for (std::int64_t y = S.y0; y < S.y1; ++y)
    for (std::int64_t x = S.x0; x < S.x1; ++x) {
      const Px8888_t& Px = Img.at(static_cast<std::size_t>((y - nDstY) * w + x - nDstX));
      if (Px.m_A) Dst.at(static_cast<std::size_t>(y * nDstW + x)) = Word(Px);
    }
}

inline void ReferenceSprite(const std::vector<Px8888_t>& Img, int w, int h,
                            std::vector<std::uint32_t>& Dst, int nDstW, int nDstH, int nDstX,
                            int nDstY, Clip_t Clip) {
  ReferenceSprite(Img, w, h, w, h, Dst, nDstW, nDstH, nDstX, nDstY, Clip);
}

// Copies the nW x nH region at (nSrcX, nSrcY) pixel by pixel where it falls inside the clip
// rectangle and the destination. Only the pixels copied need to lie inside the source.
template <typename Px_T>
void ReferenceBlt(const std::vector<Px_T>& Src, int nSrcW, int nSrcX, int nSrcY, int nW, int nH,
                  std::vector<Px_T>& Dst, int nDstW, int nDstH, int nDstX, int nDstY, Clip_t Clip) {
  const Span_t S = Covered(nDstW, nDstH, nDstX, nDstY, nW, nH, Clip);
  for (std::int64_t y = S.y0; y < S.y1; ++y)
    for (std::int64_t x = S.x0; x < S.x1; ++x)
      Dst.at(static_cast<std::size_t>(y * nDstW + x)) = Src.at(static_cast<std::size_t>(
          (nSrcY + y - nDstY) * nSrcW + nSrcX + x - nDstX));
}

// Checks an encoder's arrays against the image it encoded: rows cover exactly w pixels, counts
// are 1..127, neighbouring runs of one kind only after a 127-run, row offsets are the row starts
// and the stream ends with the last row, the palette holds each value once in order of first use,
// and decoding gives back every opaque pixel. Returns "" or the first rule broken.
inline std::string CheckStream(const zt::ras::Rle8Enc_t& Enc, const std::vector<Px8888_t>& Img,
                               int w, int h) {
  const std::uint8_t* pRle = nullptr;
  const Px8888_t* pPal = nullptr;
  const std::uint32_t* pOff = nullptr;
  int nRle = 0, nPal = 0, nOff = 0, nW = 0, nH = 0;
  if (!Enc.GetSize(nW, nH) || !Enc.GetRle(pRle, nRle) || !Enc.GetPal(pPal, nPal) ||
      !Enc.GetOff(pOff, nOff))
    return "accessor failed";
  if (nW != w || nH != h) return "size";
  if (nOff != h) return "number of row offsets";
  std::vector<std::uint32_t> Seen;  // palette values in order of first use
  std::size_t p = 0;
  for (int y = 0; y < h; ++y) {
    if (pOff[y] != p) return "row offset " + std::to_string(y);
    int x = 0, nPrevKind = -1, nPrevCount = 0;
    while (x < w) {
      if (p >= static_cast<std::size_t>(nRle)) return "stream ends inside row " + std::to_string(y);
      const int b = pRle[p++], n = b >> 1, nKind = b & 1;
      if (n < 1 || n > 127) return "run count " + std::to_string(n);
      if (nKind == nPrevKind && nPrevCount != 127) return "split run in row " + std::to_string(y);
      if (x + n > w) return "run crosses the end of row " + std::to_string(y);
      for (int i = 0; i < n; ++i, ++x) {
        const Px8888_t& Px = Img[static_cast<std::size_t>(y) * w + x];
        if ((Px.m_A != 0) != (nKind == 1)) return "run kind at pixel " + std::to_string(x);
        if (!nKind) continue;
        if (p >= static_cast<std::size_t>(nRle)) return "stream ends inside a run";
        const int nIdx = pRle[p++];
        if (nIdx >= nPal) return "index past the palette";
        if (Word(pPal[nIdx]) != Word(Px)) return "index names another colour";
        if (nIdx == static_cast<int>(Seen.size())) Seen.push_back(Word(Px));
        else if (nIdx > static_cast<int>(Seen.size())) return "palette not in order of first use";
      }
      nPrevKind = nKind;
      nPrevCount = n;
    }
  }
  if (p != static_cast<std::size_t>(nRle)) return "bytes after the last row";
  if (static_cast<int>(Seen.size()) != nPal) return "unused palette entries";
  for (int i = 0; i < nPal; ++i)
    for (int j = 0; j < i; ++j)
      if (Seen[i] == Seen[j]) return "palette value twice";
  return "";
}

}  // namespace zt::test
