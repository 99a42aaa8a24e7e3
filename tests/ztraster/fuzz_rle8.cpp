// Random images, sizes, positions and clip rectangles through the encoder, Rle8Blt and BitBlt.
// The stream rules and the per-pixel references are checked; any difference aborts.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
  const int w = In.Range(1, 200), h = In.Range(1, 12);
  // Pixels: a byte picks transparent or one of 16 colours, so runs and palettes vary.
  std::vector<Px8888_t> Img(static_cast<std::size_t>(w) * h);
  for (Px8888_t& Px : Img) {
    const int b = In.Byte();
    Px = {std::uint8_t(b * 37), std::uint8_t(b >> 4), std::uint8_t(b & 15),
          std::uint8_t(b < 96 ? 0 : b)};
  }
  const zt::ras::Rle8Enc_t Enc(Img.data(), w, h);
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

  while (!In.Empty()) {
    const int nDstW = In.Range(1, 220), nDstH = In.Range(1, 16);
    const int x = In.Range(-w - 2, nDstW + 2);
    const int y = In.Range(-h - 2, nDstH + 2);
    Clip_t C{In.Range(0, nDstW), In.Range(0, nDstH), 0, 0};
    C.x1 = In.Byte() & 1 ? -1 : In.Range(C.x0, nDstW);
    C.y1 = In.Byte() & 1 ? -1 : In.Range(C.y0, nDstH);
    std::vector<std::uint32_t> Got(static_cast<std::size_t>(nDstW) * nDstH, 0x5a5a5a5au);
    std::vector<std::uint32_t> Want = Got;
    zt::ras::Rle8Blt(pRle, Pal.data(), pOff, w, h, w, h, Got.data(), nDstW, nDstH, x, y, C.x0,
                     C.y0, C.x1, C.y1);
    zt::test::ReferenceSprite(Img, w, h, Want, nDstW, nDstH, x, y, C);
    if (Got != Want) Fail("Rle8Blt differs from the reference");

    // The same geometry as a bit-block transfer of the image's colour bytes.
    std::vector<zt::ras::PxFmt888_t> Src(Img.size()), BGot(Got.size(), {1, 2, 3});
    for (std::size_t i = 0; i < Img.size(); ++i) Src[i] = {Img[i].m_R, Img[i].m_G, Img[i].m_B};
    std::vector<zt::ras::PxFmt888_t> BWant = BGot;
    zt::ras::BitBlt(Src.data(), w, h, 0, 0, w, h, BGot.data(), nDstW, nDstH, x, y, C.x0, C.y0,
                    C.x1, C.y1);
    zt::test::ReferenceBlt(Src, w, 0, 0, w, h, BWant, nDstW, nDstH, x, y, C);
    if (std::memcmp(BGot.data(), BWant.data(), BGot.size() * 3) != 0)
      Fail("BitBlt differs from the reference");
  }
  return 0;
}
