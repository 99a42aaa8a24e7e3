// SPDX-License-Identifier: Zlib
// Random images, sizes, positions and clip rectangles through the encoder, Rle8Blt and BitBlt.
// The stream rules and the per-pixel references are checked; any difference aborts. Positions,
// region sizes and clip edges also come from the ends of the int range, and clip edges from
// beyond the destination; every destination lies between guard bands. The first byte picks the
// encoder's limits: pixels in more colours than a palette holds, and a stream limit.
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

#include "ras/ztbitblt.h"
#include "ras/ztrle8blt.h"
#include "ras/ztrle8enc.h"
#include "rasref.h"

namespace {

// Reads bytes of the input in turn; zeros once it is used up.
class Input_t {
 public:
  Input_t(const std::uint8_t* p, std::size_t n) : m_p(p), m_n(n) {}
  int Byte() { return m_i < m_n ? m_p[m_i++] : 0; }
  int Range(int a, int b) { return a + (Byte() << 8 | Byte()) % (b - a + 1); }  // a..b
  bool Empty() const { return m_i >= m_n; }
  // a..b, or (for a quarter of the selector byte's values) one of the values near which sums
  // wrap.
  int Wide(int a, int b) {
    static const int s_aFar[] = {INT_MIN, INT_MIN + 1, INT_MIN / 2, -1000000,
                                 1000000, INT_MAX / 2, INT_MAX - 1, INT_MAX};
    const int nSel = Byte();
    if (nSel < 192) return Range(a, b);
    const int nFar = s_aFar[nSel & 7], d = nSel >> 3 & 7;  // up to 7 in from the far value
    return nFar < 0 ? nFar + d : nFar - d;
  }

 private:
  const std::uint8_t* m_p;
  std::size_t m_n;
  std::size_t m_i = 0;
};

void Fail(const char* pszWhat) {
  std::fprintf(stderr, "fuzz_rle8: %s\n", pszWhat);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
  using zt::test::Clip_t;
  using zt::test::Px8888_t;
  Input_t In(pData, nSize);
  // Mode bit 0: the pixel's place shifted right by bits 1-3 joins its colour, so that images of
  // up to 2400 opaque colours reach the palette's end of 256. Bit 4: a stream limit follows.
  const int nMode = In.Byte();
  const int w = In.Range(1, 200), h = In.Range(1, 12);
  const int nMaxRle = nMode & 16 ? In.Range(1, 2 * w * h + h) : zt::ras::Rle8Enc_t::kMaxRle;
  // Pixels: a byte picks transparent or one of 160 colours, so runs and palettes vary.
  std::vector<Px8888_t> Img(static_cast<std::size_t>(w) * h);
  std::set<std::uint32_t> Colours;
  for (std::size_t i = 0; i < Img.size(); ++i) {
    const int b = In.Byte();
    const int g = nMode & 1 ? static_cast<int>(i >> (nMode >> 1 & 7)) : b >> 4;
    Img[i] = {std::uint8_t(b * 37), std::uint8_t(g), std::uint8_t(b & 15),
              std::uint8_t(b < 96 ? 0 : b)};
    if (Img[i].m_A) Colours.insert(zt::test::Word(Img[i]));
  }
  const zt::ras::Rle8Enc_t Enc(Img.data(), w, h, nMaxRle);
  if (Colours.size() > 256) {
    if (Enc.IsValid()) Fail("more than 256 colours encoded");
    return 0;
  }
  if (nMaxRle < zt::ras::Rle8Enc_t::kMaxRle) {
    // Refused exactly when the whole stream is longer than the limit.
    const zt::ras::Rle8Enc_t Whole(Img.data(), w, h);
    const std::uint8_t* pWhole;
    int nWhole = 0;
    if (!Whole.IsValid() || !Whole.GetRle(pWhole, nWhole)) Fail("a small image did not encode");
    if (Enc.IsValid() != (nWhole <= nMaxRle)) Fail("stream limit not kept");
    if (!Enc.IsValid()) return 0;
  }
  if (!Enc.IsValid()) Fail("a small image did not encode");
  if (!zt::test::CheckStream(Enc, Img, w, h).empty()) Fail("stream rule broken");
  const std::uint8_t* pRle;
  const Px8888_t* pPal;
  const std::uint32_t* pOff;
  int nRle, nPal, nOff;
  Enc.GetRle(pRle, nRle);
  Enc.GetPal(pPal, nPal);
  Enc.GetOff(pOff, nOff);
  std::vector<std::uint32_t> Pal;  // empty (null data) for a sprite without opaque pixels
  for (int i = 0; i < nPal; ++i) Pal.push_back(zt::test::Word(pPal[i]));

  std::vector<zt::ras::PxFmt888_t> Src(Img.size());
  for (std::size_t i = 0; i < Img.size(); ++i) Src[i] = {Img[i].m_R, Img[i].m_G, Img[i].m_B};
  constexpr std::size_t kGuard = 64;  // pixels before and after each destination
  while (!In.Empty()) {
    const int nDstW = In.Range(1, 220), nDstH = In.Range(1, 16);
    const int x = In.Wide(-w - 2, nDstW + 2);
    const int y = In.Wide(-h - 2, nDstH + 2);
    Clip_t C{In.Wide(-3, nDstW + 3), In.Wide(-3, nDstH + 3), 0, 0};
    C.x1 = In.Byte() & 1 ? -1 : In.Wide(-4, nDstW + 3);  // may lie left of x0: an empty clip
    C.y1 = In.Byte() & 1 ? -1 : In.Wide(-4, nDstH + 3);
    // The region: nW takes part only in the emptiness test; nH rows, no more than the sprite has.
    const int nW = In.Byte() & 1 ? In.Wide(-1, w + 2) : w;
    const int nH = In.Byte() & 1 ? In.Range(-1, h) : h;
    const std::size_t nDst = static_cast<std::size_t>(nDstW) * nDstH;
    std::vector<std::uint32_t> Got(kGuard + nDst + kGuard, 0x5a5a5a5au);
    zt::ras::Rle8Blt(pRle, Pal.data(), pOff, w, h, nW, nH, Got.data() + kGuard, nDstW, nDstH, x,
                     y, C.x0, C.y0, C.x1, C.y1);
    std::vector<std::uint32_t> Want(nDst, 0x5a5a5a5au);
    zt::test::ReferenceSprite(Img, w, h, nW, nH, Want, nDstW, nDstH, x, y, C);
    Want.insert(Want.begin(), kGuard, 0x5a5a5a5au);
    Want.insert(Want.end(), kGuard, 0x5a5a5a5au);
    if (Got != Want) Fail("Rle8Blt differs from the reference");

    // The same geometry as a bit-block transfer of the image's colour bytes, with region sizes
    // from the whole int range where the part copied stays inside the source.
    const int nBltW = In.Byte() & 1 ? In.Wide(-1, w) : w;
    const int nBltH = In.Byte() & 1 ? In.Wide(-1, h) : h;
    const zt::test::Span_t S = zt::test::Covered(nDstW, nDstH, x, y, nBltW, nBltH, C);
    if (!S.Empty() && (S.x1 - x > w || S.y1 - y > h)) continue;
    std::vector<zt::ras::PxFmt888_t> BGot(kGuard + nDst + kGuard, {1, 2, 3});
    zt::ras::BitBlt(Src.data(), w, h, 0, 0, nBltW, nBltH, BGot.data() + kGuard, nDstW, nDstH, x,
                    y, C.x0, C.y0, C.x1, C.y1);
    std::vector<zt::ras::PxFmt888_t> BWant(nDst, {1, 2, 3});
    zt::test::ReferenceBlt(Src, w, 0, 0, nBltW, nBltH, BWant, nDstW, nDstH, x, y, C);
    BWant.insert(BWant.begin(), kGuard, {1, 2, 3});
    BWant.insert(BWant.end(), kGuard, {1, 2, 3});
    if (std::memcmp(BGot.data(), BWant.data(), BGot.size() * 3) != 0)
      Fail("BitBlt differs from the reference");
  }
  return 0;
}
