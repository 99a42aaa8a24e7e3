// SPDX-License-Identifier: Zlib
// Rle8Blt beside SDL2's SDL_BlitSurface of the same sprite (a) as an 8-bit surface with a colour
// key and (b) converted to 32 bits with a colour key and SDL_SetSurfaceRLE, into a 32-bit
// destination; and Rle8Enc_t on a 1024^2 image.
//
// Sprites of 32^2 to 1024^2 pixels. Runs alternate between transparent and opaque; the mean run
// length (of all runs) and the opaque share set the two kinds' mean lengths, lengths are
// geometric around them. Combinations that would need runs shorter than one pixel are skipped.
// Placements: whole, and half off each side of the destination.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <emmintrin.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ras/ztrle8blt.h"
#include "ras/ztrle8enc.h"
#include "bench/common/ztbench.h"

namespace {

using zt::ras::Rle8Enc_t;
using Px_t = Rle8Enc_t::PxFmt8888_t;

constexpr int kColours = 200;
constexpr std::uint32_t kKey = 0x00ff00ffu;  // colour key of the 32-bit surface; no sprite colour

std::uint32_t Word(const Px_t& Px) {
  std::uint32_t u;
  std::memcpy(&u, &Px, 4);
  return u;
}

// Palette colours: opaque, never equal to the key.
Px_t Colour(int i) { return {std::uint8_t(i * 3 + 1), std::uint8_t(i * 5), std::uint8_t(i * 11), 255}; }

// Indices per pixel (-1 transparent) of an n x n sprite.
std::vector<int> MakeSprite(int n, double dMeanRun, double dOpaque, unsigned uSeed,
                            bool bFixed = false) {
  std::mt19937 Gen(uSeed);
  std::uniform_real_distribution<double> U(0.0, 1.0);
  const double aMean[2] = {2 * dMeanRun * (1 - dOpaque), 2 * dMeanRun * dOpaque};  // transparent, opaque
  std::vector<int> v;
  v.reserve(static_cast<std::size_t>(n) * n);
  int nKind = U(Gen) < dOpaque ? 1 : 0;
  while (v.size() < static_cast<std::size_t>(n) * n) {
    // Geometric length >= 1 with the kind's mean.
    const double q = (aMean[nKind] - 1) / aMean[nKind];
    int nLen = 1;
    if (bFixed)
      nLen = static_cast<int>(aMean[nKind] + 0.5);  // every run of a kind as long as its mean
    else if (q > 0)
      nLen += static_cast<int>(std::floor(std::log(1 - U(Gen)) / std::log(q)));
    for (int i = 0; i < nLen && v.size() < static_cast<std::size_t>(n) * n; ++i)
      v.push_back(nKind ? static_cast<int>(Gen() % kColours) : -1);
    nKind ^= 1;
  }
  return v;
}

struct Case_t {
  int n;
  int nDst;  // destination side
  std::unique_ptr<Rle8Enc_t> pEnc;
  const std::uint8_t* pRle;
  const std::uint32_t* pOff;
  std::vector<std::uint32_t> Pal;
  std::vector<std::uint32_t> Dst;
  SDL_Surface* pDst;
  SDL_Surface* p8;   // (a)
  SDL_Surface* p32;  // (b)
  std::vector<std::uint8_t> OpaqueIdx;  // the palette index of every opaque pixel, in stream order
  // The right half (the columns a half-off-left placement draws) as a sprite of its own.
  std::unique_ptr<Rle8Enc_t> pHalfEnc;
  const std::uint8_t* pHalfRle;
  const std::uint32_t* pHalfOff;
  std::vector<std::uint32_t> HalfPal;
  // Where the walk of a half-off-left placement stops in each row, found once.
  std::vector<zt::ras::detail::CutAt_t> HalfCuts;
  double dMeanRun, dOpaque;  // measured from the stream
  // Every opaque run of the whole placement: where its pixels go in Dst, where its indices are in
  // the stream, how many; and the same runs cut into pieces of at most 8 pixels.
  struct Run_t {
    std::uint32_t uDst, uIdx, uN;
  };
  std::vector<Run_t> Runs, Pieces;
  // 8 bytes, the stream and a byte: for loads that end in a piece, and for the walk's floor that
  // reads the byte after a row's end.
  std::vector<std::uint8_t> PaddedRle;
  // The same sprite size, opaque share and mean lengths with every run at its kind's mean.
  std::unique_ptr<Rle8Enc_t> pFixedEnc;
  const std::uint8_t* pFixedRle = nullptr;
  const std::uint32_t* pFixedOff = nullptr;
  std::vector<std::uint32_t> FixedPal;
};

Case_t* MakeCase(int n, double dMeanRun, double dOpaque) {
  auto* C = new Case_t;
  C->n = n;
  C->nDst = n + 64;
  const std::vector<int> Idx = MakeSprite(n, dMeanRun, dOpaque, static_cast<unsigned>(n * 131 + dMeanRun * 7 + dOpaque * 100));
  std::vector<Px_t> Img(Idx.size());
  std::vector<std::uint8_t> Img8(Idx.size());
  std::vector<std::uint32_t> Img32(Idx.size());
  for (std::size_t i = 0; i < Idx.size(); ++i) {
    Img[i] = Idx[i] < 0 ? Px_t{0, 0, 0, 0} : Colour(Idx[i]);
    Img8[i] = static_cast<std::uint8_t>(Idx[i] < 0 ? 255 : Idx[i]);
    Img32[i] = Idx[i] < 0 ? kKey : Word(Colour(Idx[i]));
  }
  C->pEnc = std::make_unique<Rle8Enc_t>(Img.data(), n, n);
  const Px_t* pPal;
  int nPal, nRle, nOff;
  C->pEnc->GetRle(C->pRle, nRle);
  C->pEnc->GetPal(pPal, nPal);
  C->pEnc->GetOff(C->pOff, nOff);
  for (int i = 0; i < nPal; ++i) C->Pal.push_back(Word(pPal[i]));
  // Measured runs: count control bytes.
  int nRuns = 0, nOpaquePx = 0;
  for (int y = 0; y < n; ++y) {
    const std::uint8_t* p = C->pRle + C->pOff[y];
    for (int x = 0; x < n;) {
      const int c = *p >> 1, o = *p & 1;
      ++nRuns;
      x += c;
      nOpaquePx += o * c;
      if (o) {
        C->OpaqueIdx.insert(C->OpaqueIdx.end(), p + 1, p + 1 + c);
        const std::uint32_t uDst = static_cast<std::uint32_t>((y + 32) * C->nDst + 32 + x - c);
        const std::uint32_t uIdx = static_cast<std::uint32_t>(p + 1 - C->pRle);
        C->Runs.push_back({uDst, uIdx, static_cast<std::uint32_t>(c)});
        for (int k = 0; k < c; k += 8)
          C->Pieces.push_back({uDst + k, uIdx + k, std::uint32_t(c - k < 8 ? c - k : 8)});
      }
      p += o ? c + 1 : 1;
    }
  }
  C->PaddedRle.assign(8, 0);
  C->PaddedRle.insert(C->PaddedRle.end(), C->pRle, C->pRle + nRle);
  C->PaddedRle.push_back(0);
  C->dMeanRun = double(n) * n / nRuns;
  C->dOpaque = double(nOpaquePx) / (double(n) * n);

  {
    const int h = n / 2, nHalfW = n - h;
    std::vector<Px_t> Half;
    for (int y = 0; y < n; ++y)
      Half.insert(Half.end(), Img.begin() + y * n + h, Img.begin() + (y + 1) * n);
    C->pHalfEnc = std::make_unique<Rle8Enc_t>(Half.data(), nHalfW, n);
    C->pHalfEnc->GetRle(C->pHalfRle, nRle);
    C->pHalfEnc->GetPal(pPal, nPal);
    C->pHalfEnc->GetOff(C->pHalfOff, nOff);
    for (int i = 0; i < nPal; ++i) C->HalfPal.push_back(Word(pPal[i]));
    C->HalfCuts.resize(static_cast<std::size_t>(n));
    zt::ras::detail::WalkCuts(C->pRle, C->pOff, n, static_cast<unsigned>(h), C->HalfCuts.data());
  }

  if (dMeanRun >= 8) {
    std::vector<Px_t> Fixed;
    for (int i : MakeSprite(n, dMeanRun, dOpaque, 7, true))
      Fixed.push_back(i < 0 ? Px_t{0, 0, 0, 0} : Colour(i));
    C->pFixedEnc = std::make_unique<Rle8Enc_t>(Fixed.data(), n, n);
    C->pFixedEnc->GetRle(C->pFixedRle, nRle);
    C->pFixedEnc->GetPal(pPal, nPal);
    C->pFixedEnc->GetOff(C->pFixedOff, nOff);
    for (int i = 0; i < nPal; ++i) C->FixedPal.push_back(Word(pPal[i]));
  }

  C->Dst.assign(static_cast<std::size_t>(C->nDst) * C->nDst, 0);
  C->pDst = SDL_CreateRGBSurfaceWithFormatFrom(C->Dst.data(), C->nDst, C->nDst, 32, C->nDst * 4,
                                               SDL_PIXELFORMAT_ABGR8888);
  // (a) 8-bit surface, palette of the sprite's colours, index 255 as key.
  SDL_Surface* p8 = SDL_CreateRGBSurfaceWithFormat(0, n, n, 8, SDL_PIXELFORMAT_INDEX8);
  SDL_Color aCol[256] = {};
  for (int i = 0; i < kColours; ++i) {
    const Px_t Px = Colour(i);
    aCol[i] = {Px.m_R, Px.m_G, Px.m_B, 255};
  }
  SDL_SetPaletteColors(p8->format->palette, aCol, 0, 256);
  for (int y = 0; y < n; ++y) std::memcpy(static_cast<std::uint8_t*>(p8->pixels) + y * p8->pitch, &Img8[y * n], n);
  SDL_SetColorKey(p8, SDL_TRUE, 255);
  C->p8 = p8;
  // (b) 32 bits in the destination's format, colour key, RLE.
  SDL_Surface* p32 = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_ABGR8888);
  for (int y = 0; y < n; ++y)
    std::memcpy(static_cast<std::uint8_t*>(p32->pixels) + y * p32->pitch, &Img32[y * n], n * 4);
  SDL_SetSurfaceBlendMode(p32, SDL_BLENDMODE_NONE);
  SDL_SetColorKey(p32, SDL_TRUE, kKey);
  SDL_SetSurfaceRLE(p32, 1);
  SDL_Rect rc{0, 0, n, n};
  SDL_BlitSurface(p32, nullptr, C->pDst, &rc);  // the first blit encodes the RLE form
  if (!SDL_HasSurfaceRLE(p32)) std::fprintf(stderr, "warning: SDL did not take the RLE path\n");
  C->p32 = p32;
  return C;
}

// The mean run length a case name carries ("Rle8Blt/512x512/run8/opaque50%/whole").
double RunOf(const std::string& strCase) {
  const std::size_t n = strCase.find("/run");
  return n == std::string::npos ? 0 : std::atof(strCase.c_str() + n + 4);
}

// Limits of the parts of the drawing, for the whole placement. The walk alone: every row's runs
// passed as the drawing passes them, nothing written. The copies alone, with no stream to walk:
// the opaque runs copied at their places from a list, (a) each with the library's copy, whose
// branches on the length mispredict as the lengths vary, (b) in pieces of at most 8 pixels, each
// with a copy that has no branch at all (lane i copies pixel min(i, n - 1), so it writes only
// inside the piece), (c) the same pieces as one 8-pixel read-modify-write each (the 8 indices
// in one load, the pixels past the piece written back as read; the destination has room).
std::size_t WalkOnly(const Case_t* C) {
  const unsigned uEnd = static_cast<unsigned>(C->n);
  std::size_t uSum = 0;
  for (int y = 0; y < C->n; ++y) {
    const std::uint8_t* p = C->pRle + C->pOff[y];
    unsigned n = *p >> 1, x = 0;
    bool bOpaque = (*p & 1) != 0;
    // A loop per kind, as the drawing branches on the kind: after a transparent run the next
    // control byte's place does not wait for the load of the last one.
    for (;;) {
      while (!bOpaque) {
        if (x + n >= uEnd) goto Done;
        x += n;
        ++p;
        n = *p >> 1;
        bOpaque = (*p & 1) != 0;
      }
      if (x + n >= uEnd) break;
      x += n;
      p += 1 + n;
      n = *p >> 1;
      bOpaque = (*p & 1) != 0;
    }
  Done:
    uSum += static_cast<std::size_t>(p - C->pRle);
  }
  return uSum;
}

void CopyRuns(Case_t* C) {
  const std::uint32_t* const pPal = C->Pal.data();
  std::uint32_t* const pDst = C->Dst.data();
  for (const Case_t::Run_t& R : C->Runs)
    zt::ras::detail::CopyIdx(pDst + R.uDst, C->pRle + R.uIdx, pPal, static_cast<int>(R.uN));
}

void CopyPiecesBranchFree(Case_t* C) {
  const std::uint32_t* const pPal = C->Pal.data();
  std::uint32_t* const pDst = C->Dst.data();
  for (const Case_t::Run_t& R : C->Pieces) {
    std::uint32_t* const q = pDst + R.uDst;
    const std::uint8_t* const pIdx = C->pRle + R.uIdx;
    // Written out: as a loop the compiler turns the offsets into vector code and loops again.
    const std::size_t l = R.uN - 1, o1 = l < 1 ? l : 1, o2 = l < 2 ? l : 2, o3 = l < 3 ? l : 3,
                      o4 = l < 4 ? l : 4, o5 = l < 5 ? l : 5, o6 = l < 6 ? l : 6;
    const std::uint32_t P0 = pPal[pIdx[0]], P1 = pPal[pIdx[o1]], P2 = pPal[pIdx[o2]],
                        P3 = pPal[pIdx[o3]], P4 = pPal[pIdx[o4]], P5 = pPal[pIdx[o5]],
                        P6 = pPal[pIdx[o6]], P7 = pPal[pIdx[l]];
    q[0] = P0;
    q[o1] = P1;
    q[o2] = P2;
    q[o3] = P3;
    q[o4] = P4;
    q[o5] = P5;
    q[o6] = P6;
    q[l] = P7;
  }
}

alignas(16) constexpr std::int32_t kLaneMask[16] = {-1, -1, -1, -1, -1, -1, -1, -1,
                                                    0,  0,  0,  0,  0,  0,  0,  0};

void CopyPiecesRmw(Case_t* C) {
  const std::uint32_t* const pPal = C->Pal.data();
  std::uint32_t* const pDst = C->Dst.data();
  for (const Case_t::Run_t& R : C->Pieces) {
    const unsigned n = R.uN;
    std::uint64_t u;  // the piece's indices in the low bytes, zeros (a valid index) above
    std::memcpy(&u, C->PaddedRle.data() + R.uIdx + n, 8);
    u >>= 64 - 8 * n;
    auto P = [&](int i) { return _mm_cvtsi32_si128(static_cast<int>(pPal[(u >> 8 * i) & 255])); };
    const __m128i Lo = _mm_unpacklo_epi64(_mm_unpacklo_epi32(P(0), P(1)), _mm_unpacklo_epi32(P(2), P(3)));
    const __m128i Hi = _mm_unpacklo_epi64(_mm_unpacklo_epi32(P(4), P(5)), _mm_unpacklo_epi32(P(6), P(7)));
    const __m128i M0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kLaneMask + 8 - n));
    const __m128i M1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kLaneMask + 12 - n));
    __m128i* const q = reinterpret_cast<__m128i*>(pDst + R.uDst);
    const __m128i D0 = _mm_loadu_si128(q), D1 = _mm_loadu_si128(q + 1);
    _mm_storeu_si128(q, _mm_or_si128(_mm_and_si128(M0, Lo), _mm_andnot_si128(M0, D0)));
    _mm_storeu_si128(q + 1, _mm_or_si128(_mm_and_si128(M1, Hi), _mm_andnot_si128(M1, D1)));
  }
}

// The drawing part of the half-off-left blit at row nY: each row drawn from where the walk
// stopped, found beforehand, as the blit draws the rows of a block it walked (the same loop, its
// values held in locals: read through C in every row, they made it 5 % slower than the blit's
// own); nothing is walked.
void DrawFromCuts(Case_t* C, int nY) {
  const unsigned uWidth = static_cast<unsigned>(C->n - C->n / 2);  // the columns drawn
  const std::uint8_t* const pRle = C->pRle;
  const std::uint32_t* pRow = C->pOff;
  const std::uint32_t* const pEnd = pRow + C->n;
  const std::uint32_t* const pPal = C->Pal.data();
  const int nDstW = C->nDst;
  std::uint32_t* pQRow =
      C->Dst.data() + static_cast<std::size_t>(nY) * static_cast<std::size_t>(nDstW);
  for (const zt::ras::detail::CutAt_t* pCut = C->HalfCuts.data();; ++pCut) {
    const unsigned uN = pRle[*pRow] >> 1;
    ZT_CHECK(uN > 0);
    zt::ras::detail::DrawRowFromCut(*pCut, uWidth, pQRow, pPal);
    if (++pRow == pEnd) break;
    pQRow += nDstW;
  }
}

// Steps the rows' pairs as the block walk steps them (K rows at once, in the blitter's blocks of
// 128, a slot taking the next row when its row ends) and returns the sum of where the rows end.
// vRows: per row, where its pairs start and the state it starts with. Step_T::Step(p, s) steps
// the pair at p, or returns false where the row ends.
template <int K, typename Step_T>
__attribute__((noinline)) std::uintptr_t StepInSlots(
    const std::uint8_t* pRle, const std::vector<std::pair<std::uint32_t, std::uint32_t>>& vRows) {
  std::uintptr_t uSum = 0;
  for (std::size_t b = 0; b < vRows.size(); b += 128) {
    const auto* pNext = vRows.data() + b;
    const auto* const pEnd = vRows.data() + std::min(vRows.size(), b + 128);
    if (pEnd - pNext < K) {
      for (; pNext != pEnd; ++pNext) {
        const std::uint8_t* p = pRle + pNext->first;
        for (std::uint32_t s = pNext->second; Step_T::Step(p, s);) {
        }
        uSum += reinterpret_cast<std::uintptr_t>(p);
      }
      continue;
    }
    // The slots are indexed by constants only, so that they stay in registers.
    const std::uint8_t* aP[K];
    std::uint32_t aS[K];
#pragma GCC unroll 8
    for (int k = 0; k < K; ++k, ++pNext) {
      aP[k] = pRle + pNext->first;
      aS[k] = pNext->second;
    }
    int nDone;
    for (;;) {
      int j = 0;
      // Written out: with a loop over the slots (and its pragma), GCC kept them in memory.
#define ZT_BENCH_SLOT_STEP(k)                         \
  if (k < K && !Step_T::Step(aP[k % K], aS[k % K])) { \
    j = k;                                            \
    goto Exit;                                        \
  }
      for (;;) {
        ZT_BENCH_SLOT_STEP(0) ZT_BENCH_SLOT_STEP(1) ZT_BENCH_SLOT_STEP(2) ZT_BENCH_SLOT_STEP(3)
        ZT_BENCH_SLOT_STEP(4) ZT_BENCH_SLOT_STEP(5) ZT_BENCH_SLOT_STEP(6) ZT_BENCH_SLOT_STEP(7)
      }
#undef ZT_BENCH_SLOT_STEP
    Exit:
      bool bMore = false;
      auto Take = [&](const std::uint8_t*& p, std::uint32_t& s) {
        uSum += reinterpret_cast<std::uintptr_t>(p);
        if (pNext == pEnd) return;
        p = pRle + pNext->first;
        s = pNext->second;
        ++pNext;
        bMore = true;
      };
      switch (j) {
        case 0: Take(aP[0], aS[0]); break;
        case 1: Take(aP[1 % K], aS[1 % K]); break;
        case 2: Take(aP[2 % K], aS[2 % K]); break;
        case 3: Take(aP[3 % K], aS[3 % K]); break;
        case 4: Take(aP[4 % K], aS[4 % K]); break;
        case 5: Take(aP[5 % K], aS[5 % K]); break;
        case 6: Take(aP[6 % K], aS[6 % K]); break;
        default: Take(aP[7 % K], aS[7 % K]); break;
      }
      if (!bMore) {
        nDone = j;
        break;
      }
    }
#pragma GCC unroll 8
    for (int k = 0; k < K; ++k)
      if (k != nDone) {
        while (Step_T::Step(aP[k], aS[k])) {
        }
        uSum += reinterpret_cast<std::uintptr_t>(aP[k]);
      }
  }
  return uSum;
}

// The walk's floor with its exits: each row's pairs, counted beforehand (the state), stepped as
// the block walk steps them. It has the walk's chain of loads and its one data-dependent exit per
// row, but no fit test.
struct CountedPairs_t {
  static bool Step(const std::uint8_t*& p, std::uint32_t& uPairs) {
    if (uPairs == 0) return false;
    --uPairs;
    const unsigned c1 = p[1];  // as a byte, the count came from a byte shift and an extension
    p += 2 + (c1 >> 1);
    return true;
  }
};

// The walk's floor with its fit tests: each row from where its pairs start (past an opaque first
// run that fits, found beforehand), with twice the pixels left of the edge from there (the
// state); a pair's two runs tested with one compare (the fewest instructions: it reads the byte
// after a transparent run before knowing that the run fits, which the blitter may not), and the
// row left at the first pair that does not fit. So its exits resolve as late as the walk's, from
// the loads; it takes no row start, stores no stop and tells neither run of the stuck pair from
// the other, and it does not go on after a 127-pixel run.
struct FitTestedPairs_t {
  static bool Step(const std::uint8_t*& p, std::uint32_t& uR2) {
    const auto& T = zt::ras::detail::kPairCounts;
    const unsigned c1 = p[1];
    const unsigned d = T.a[p[0]] + T.b[c1];
    if (d > uR2) return false;
    uR2 -= d;
    p += 2 + (c1 >> 1);
    return true;
  }
};

// Runs each of vFns nBlits times in turn, every iteration, and returns the seconds each took in
// all. Separate benchmarks run seconds apart and the machine's speed moves between them; in turn,
// all of them see the same moments.
std::vector<double> TimeInTurn(benchmark::State& St, const std::vector<std::function<void()>>& vFns,
                               int nBlits) {
  using Clock_t = std::chrono::steady_clock;
  std::vector<Clock_t::duration> vT(vFns.size());
  for (auto _ : St)
    for (std::size_t k = 0; k < vFns.size(); ++k) {
      const Clock_t::time_point t0 = Clock_t::now();
      for (int i = 0; i < nBlits; ++i) {
        vFns[k]();
        benchmark::ClobberMemory();
      }
      vT[k] += Clock_t::now() - t0;
    }
  std::vector<double> vSeconds;
  for (const Clock_t::duration& t : vT) vSeconds.push_back(std::chrono::duration<double>(t).count());
  return vSeconds;
}

void Register(Case_t* C, const char* pszLabel, const char* pszWhere, int x, int y) {
  char szCase[128];
  std::snprintf(szCase, sizeof szCase, "Rle8Blt/%dx%d/%s/%s", C->n, C->n, pszLabel, pszWhere);
  const std::string strCase = szCase;
  auto Done = [C](benchmark::State& St) {
    St.SetItemsProcessed(static_cast<std::int64_t>(St.iterations()) * C->n * C->n);
    St.counters["run"] = C->dMeanRun;
    St.counters["opaque"] = C->dOpaque;
  };
  benchmark::RegisterBenchmark((strCase + "/zt").c_str(), [=](benchmark::State& St) {
    int nX = x, nY = y;
    for (auto _ : St) {
      benchmark::DoNotOptimize(nX);
      zt::ras::Rle8Blt(C->pRle, C->Pal.data(), C->pOff, C->n, C->n, C->n, C->n, C->Dst.data(),
                       C->nDst, C->nDst, nX, nY, 0, 0, -1, -1);
      benchmark::ClobberMemory();
    }
    Done(St);
  });
  auto Sdl = [=](SDL_Surface* pSrc) {
    return [=](benchmark::State& St) {
      for (auto _ : St) {
        SDL_Rect rc{x, y, C->n, C->n};
        SDL_BlitSurface(pSrc, nullptr, C->pDst, &rc);
        benchmark::ClobberMemory();
      }
      Done(St);
    };
  };
  benchmark::RegisterBenchmark((strCase + "/sdl2-8bit-key").c_str(), Sdl(C->p8));
  benchmark::RegisterBenchmark((strCase + "/sdl2-32bit-key-rle").c_str(), Sdl(C->p32));
  if (std::strcmp(pszWhere, "whole") == 0) {
    // The physical limit: the palette gather alone for the same opaque pixels, one after another,
    // with no runs to walk and no transparent pixels to skip.
    benchmark::RegisterBenchmark((strCase + "/gather-limit").c_str(), [=](benchmark::State& St) {
      const std::uint32_t* const pPal = C->Pal.data();
      const std::uint8_t* const pIdx = C->OpaqueIdx.data();
      const std::size_t nPx = C->OpaqueIdx.size();
      for (auto _ : St) {
        std::uint32_t* pOut = C->Dst.data();
        benchmark::DoNotOptimize(pOut);
        for (std::size_t i = 0; i < nPx; ++i) pOut[i] = pPal[pIdx[i]];
        benchmark::ClobberMemory();
      }
      Done(St);
    });
    // How far ahead of SDL's 8-bit key any blit can get without drawing faster than the gather
    // loop: the ceiling of sdl2-8bit-key / zt.
    zt::bench::AddRatio(strCase.substr(8) + ": ceiling of sdl2-8bit-key / zt: sdl2-8bit-key / gather-limit",
                        strCase + "/sdl2-8bit-key", strCase + "/gather-limit");
    if (C->pFixedEnc && C->Pieces.size() > 0) {
      // The peer against ours and against the limits above, timed in turn in one benchmark (the
      // machine's speed moves between separate benchmarks), and against ours drawing the sprite
      // whose runs all have their kind's mean length (so that no branch on a length mispredicts).
      const std::string strPaired = strCase + "/paired/sdl-zt-limits";
      struct Turn_t {
        const char* pszCounter;
        const char* pszLabel;
        std::function<void()> fn;
      };
      const std::vector<Turn_t> vTurns = {
          {"sdl", "", [=] {
             SDL_Rect rc{x, y, C->n, C->n};
             SDL_BlitSurface(C->p8, nullptr, C->pDst, &rc);
           }},
          {"zt", "zt, in turn with the limits", [=] {
             zt::ras::Rle8Blt(C->pRle, C->Pal.data(), C->pOff, C->n, C->n, C->n, C->n,
                              C->Dst.data(), C->nDst, C->nDst, x, y, 0, 0, -1, -1);
           }},
          {"zt-fixed", "zt, every run at its kind's mean length", [=] {
             zt::ras::Rle8Blt(C->pFixedRle, C->FixedPal.data(), C->pFixedOff, C->n, C->n, C->n,
                              C->n, C->Dst.data(), C->nDst, C->nDst, x, y, 0, 0, -1, -1);
           }},
          {"walk", "the walk alone, nothing written (limit)",
           [=] { benchmark::DoNotOptimize(WalkOnly(C)); }},
          {"runs", "runs copied from a list (limit, no walk)", [=] { CopyRuns(C); }},
          {"branch-free", "pieces <= 8 px copied with no branch (limit, no walk)",
           [=] { CopyPiecesBranchFree(C); }},
          {"rmw", "pieces <= 8 px as 8-px read-modify-writes (limit, no walk)",
           [=] { CopyPiecesRmw(C); }},
          {"gather", "the gather loop (limit, no walk, no runs)", [=] {
             std::uint32_t* const pOut = C->Dst.data();
             for (std::size_t i = 0; i < C->OpaqueIdx.size(); ++i)
               pOut[i] = C->Pal[C->OpaqueIdx[i]];
           }},
      };
      benchmark::RegisterBenchmark(strPaired.c_str(), [=](benchmark::State& St) {
        std::vector<std::function<void()>> vFns;
        for (const Turn_t& T : vTurns) vFns.push_back(T.fn);
        const std::vector<double> vT = TimeInTurn(St, vFns, 4);
        for (std::size_t k = 1; k < vTurns.size(); ++k) St.counters[vTurns[k].pszCounter] = vT[0] / vT[k];
      });
      const std::string strLabel = strCase.substr(8) + ": sdl2-8bit-key / ";
      for (std::size_t k = 1; k < vTurns.size(); ++k)
        zt::bench::AddCounter(strLabel + vTurns[k].pszLabel, strPaired, vTurns[k].pszCounter);
    }
  } else if (std::strcmp(pszWhere, "half-off-left") == 0) {
    // Half the columns are drawn: the cost per drawn pixel against the whole sprite's. The
    // separate benchmarks run seconds apart, and on a busy machine their ratio moves with the
    // load; so the judged figure comes from one benchmark that times the whole sprite, the cut
    // one and the limit (below) in turn, a few blits each, and sums each one's time over the
    // repetition (named so that it is no implementation of the case beside ours).
    const std::string strWhole = strCase.substr(0, strCase.rfind('/')) + "/whole/zt";
    const int nHalfW = C->n - (-x);
    const double dScale = double(C->n) / nHalfW;
    zt::bench::AddRatio(strCase.substr(8) + ": cost per drawn pixel / whole sprite's, apart",
                        strCase + "/zt", strWhole, {}, dScale);
    // The limit: the drawn columns as a sprite of their own, with no runs left of a clip edge to
    // walk. What a row costs whatever its width (the first and the last run, the row's own loop)
    // weighs more per pixel in half a row.
    auto Half = [=](int nX, int nY) {
      zt::ras::Rle8Blt(C->pHalfRle, C->HalfPal.data(), C->pHalfOff, nHalfW, C->n, nHalfW, C->n,
                       C->Dst.data(), C->nDst, C->nDst, nX, nY, 0, 0, -1, -1);
    };
    auto Sprite = [=](int nX, int nY) {
      zt::ras::Rle8Blt(C->pRle, C->Pal.data(), C->pOff, C->n, C->n, C->n, C->n, C->Dst.data(),
                       C->nDst, C->nDst, nX, nY, 0, 0, -1, -1);
    };
    // Registers strCase + "/paired/" + strName, which times the whole sprite and vTurns in turn;
    // their counters are their times per drawn pixel against the whole sprite's.
    struct Turn_t {
      const char* pszCounter;
      std::string strLabel;
      std::function<void()> fn;
      zt::bench::Goal_t Goal;
    };
    auto Paired = [=](const std::string& strName, const std::function<void()>& fnWhole,
                      const std::vector<Turn_t>& vTurns) {
      const std::string strBench = strCase + "/paired/" + strName;
      benchmark::RegisterBenchmark(strBench.c_str(), [=](benchmark::State& St) {
        std::vector<std::function<void()>> vFns = {fnWhole};
        for (const Turn_t& T : vTurns) vFns.push_back(T.fn);
        const std::vector<double> vT = TimeInTurn(St, vFns, 8);
        for (std::size_t k = 0; k < vTurns.size(); ++k)
          St.counters[vTurns[k].pszCounter] = dScale * vT[k + 1] / vT[0];
        // The denominator itself: a ratio that rises may be a whole sprite drawn faster.
        St.counters["whole-ns"] = 1e9 * vT[0] / (8.0 * static_cast<double>(St.iterations()));
      });
      for (const Turn_t& T : vTurns)
        zt::bench::AddCounter(strCase.substr(8) + ": " + T.strLabel, strBench, T.pszCounter, T.Goal);
    };
    Paired("whole-cut-limit", [=] { Sprite(32, y); },
           {{"cut", "cost per drawn pixel / whole sprite's", [=] { Sprite(x, y); },
             zt::bench::AtMost(1.3)},
            {"limit", "limit, the drawn half as a sprite: per drawn pixel / whole sprite's",
             [=] { Half(0, y); }, {}},
            {"walk-free",
             "limit, the cut sprite drawn from row starts found beforehand (no walk): per drawn "
             "pixel / whole sprite's",
             [=] { DrawFromCuts(C, y); }, {}}});
    // The same three in turn, each blit with the rows in another of kOrders orders (the offsets
    // permuted, the stream as it is). Drawn again and again in one order, the processor learns a
    // sprite's branches, which no program drawing many sprites sees; in new orders it cannot.
    constexpr int kOrders = 32;
    auto pOrders = std::make_shared<std::vector<std::uint32_t>>();
    auto pHalfOrders = std::make_shared<std::vector<std::uint32_t>>();
    std::mt19937 Gen(static_cast<unsigned>(C->n));
    std::vector<int> vRows(static_cast<std::size_t>(C->n));
    for (int k = 0; k < kOrders; ++k) {
      for (int i = 0; i < C->n; ++i) vRows[static_cast<std::size_t>(i)] = i;
      std::shuffle(vRows.begin(), vRows.end(), Gen);
      for (int i : vRows) {
        pOrders->push_back(C->pOff[i]);
        pHalfOrders->push_back(C->pHalfOff[i]);
      }
    }
    auto pTurn = std::make_shared<int>(0);
    auto Order = [=](const std::shared_ptr<std::vector<std::uint32_t>>& pOffs) {
      const int k = (*pTurn)++ % kOrders;
      return pOffs->data() + static_cast<std::size_t>(k) * static_cast<std::size_t>(C->n);
    };
    auto Draw = [=](int nX, const std::shared_ptr<std::vector<std::uint32_t>>& pOffs) {
      zt::ras::Rle8Blt(C->pRle, C->Pal.data(), Order(pOffs), C->n, C->n, C->n, C->n, C->Dst.data(),
                       C->nDst, C->nDst, nX, y, 0, 0, -1, -1);
    };
    Paired("whole-cut-limit-new-orders", [=] { Draw(32, pOrders); },
           {{"cut", "the same, rows in new orders: cut", [=] { Draw(x, pOrders); }, {}},
            {"limit", "the same, rows in new orders: limit",
             [=] {
               zt::ras::Rle8Blt(C->pHalfRle, C->HalfPal.data(), Order(pHalfOrders), nHalfW, C->n,
                                nHalfW, C->n, C->Dst.data(), C->nDst, C->nDst, 0, y, 0, 0, -1, -1);
             },
             {}}});
    // What the walk left of the edge takes of the figure above: the block walk alone (every row,
    // in the blitter's blocks, nothing drawn; rows with few runs are walked as drawn instead) and
    // its floors, each row's pairs counted beforehand: the bare chain of dependent control-byte
    // loads (rows of equal counts in lockstep, so no compare and no exit), and the same chain in
    // the block walk's slots with an exit where a row's count runs out (the exits resolve from a
    // counter, long before the loads they end); and the walk's floor with its fit tests, which
    // no walk that stops at the edge can leave out (the exits resolve from the loads). Each
    // against the whole sprite in turn, per drawn pixel.
    const unsigned uCut = static_cast<unsigned>(-x);
    auto pChain = std::make_shared<std::vector<std::pair<std::uint32_t, std::uint32_t>>>();
    auto pFitStarts = std::make_shared<std::vector<std::pair<std::uint32_t, std::uint32_t>>>();
    for (int i = 0; i < C->n; ++i) {
      const std::uint8_t* p = C->pRle + C->pOff[i];
      unsigned uR2 = 2 * uCut;
      if ((*p & 1) != 0 && (*p & ~1u) <= uR2) {
        uR2 -= *p & ~1u;
        p += 1 + (*p >> 1);
      }
      const std::uint32_t uStart = static_cast<std::uint32_t>(p - C->pRle);
      pFitStarts->emplace_back(uStart, uR2);
      std::uint32_t nPairs = 0;
      while (zt::ras::detail::CutPair(p, uR2)) ++nPairs;
      pChain->emplace_back(uStart, nPairs);
    }
    auto pRowsInOrder =
        std::make_shared<std::vector<std::pair<std::uint32_t, std::uint32_t>>>(*pChain);
    // Rows of equal counts side by side: five chains step together with no test between steps.
    std::sort(pChain->begin(), pChain->end(),
              [](const auto& a, const auto& b) { return a.second < b.second; });
    auto Walk = [=] {
      zt::ras::detail::CutAt_t aCut[128];
      unsigned uSteps = 0;
      for (int i = 0; i < C->n; i += 128)
        uSteps += zt::ras::detail::WalkCuts(C->pRle, C->pOff + i, C->n - i < 128 ? C->n - i : 128,
                                            uCut, aCut);
      benchmark::DoNotOptimize(uSteps);
      benchmark::DoNotOptimize(aCut);
    };
    auto Chain = [=] {
      std::uintptr_t uSum = 0;
      const auto* pC = pChain->data();
      const std::size_t nC = pChain->size();
      std::size_t i = 0;
      for (; i + 5 <= nC; i += 5) {
        const std::uint8_t *p0 = C->pRle + pC[i].first, *p1 = C->pRle + pC[i + 1].first,
                           *p2 = C->pRle + pC[i + 2].first, *p3 = C->pRle + pC[i + 3].first,
                           *p4 = C->pRle + pC[i + 4].first;
        std::uint32_t j = 0;
        for (; j < pC[i].second; ++j) {  // the least count of the five (sorted)
          p0 += 2 + (p0[1] >> 1);
          p1 += 2 + (p1[1] >> 1);
          p2 += 2 + (p2[1] >> 1);
          p3 += 2 + (p3[1] >> 1);
          p4 += 2 + (p4[1] >> 1);
        }
        const std::uint8_t* a[5] = {p0, p1, p2, p3, p4};
        for (int k = 0; k < 5; ++k) {
          for (std::uint32_t m = j; m < pC[i + k].second; ++m) a[k] += 2 + (a[k][1] >> 1);
          uSum += reinterpret_cast<std::uintptr_t>(a[k]);
        }
      }
      for (; i < nC; ++i) {
        const std::uint8_t* p = C->pRle + pC[i].first;
        for (std::uint32_t j = 0; j < pC[i].second; ++j) p += 2 + (p[1] >> 1);
        uSum += reinterpret_cast<std::uintptr_t>(p);
      }
      benchmark::DoNotOptimize(uSum);
    };
    Paired("whole-walk-chain", [=] { Sprite(32, y); },
           {{"walk", "its walk alone, per drawn pixel / whole sprite's", Walk, {}},
            {"chain", "the walk's floor, the bare chain of loads", Chain, {}},
            {"exits", "the walk's floor with an exit per row where its count runs out",
             [=] {
               benchmark::DoNotOptimize(
                   StepInSlots<zt::ras::detail::kCutSlots, CountedPairs_t>(C->pRle, *pRowsInOrder));
             },
             {}},
            {"fits", "the walk's floor with its fit tests, from known row starts",
             [=] {
               benchmark::DoNotOptimize(StepInSlots<zt::ras::detail::kCutSlots, FitTestedPairs_t>(
                   C->PaddedRle.data() + 8, *pFitStarts));
             },
             {}}});
  }
}

void BM_Encode(benchmark::State& St, std::vector<Px_t>* pImg, int n) {
  for (auto _ : St) {
    Rle8Enc_t Enc(pImg->data(), n, n);
    benchmark::DoNotOptimize(Enc.IsValid());
  }
  St.SetItemsProcessed(static_cast<std::int64_t>(St.iterations()) * n * n);
  St.counters["ns/px"] = benchmark::Counter(double(n) * n * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

int main(int argc, char** argv) {
  for (int n : {32, 128, 512, 1024})
    for (double dRun : {1.5, 8.0, 32.0, 100.0})
      for (double dOpaque : {0.1, 0.5, 0.9}) {
        if (2 * dRun * dOpaque < 1 || 2 * dRun * (1 - dOpaque) < 1) continue;  // runs under 1 px
        char szLabel[48];
        std::snprintf(szLabel, sizeof szLabel, "run%g/opaque%d%%", dRun, int(dOpaque * 100 + 0.5));
        Case_t* C = MakeCase(n, dRun, dOpaque);
        Register(C, szLabel, "whole", 32, 32);
        if (dOpaque == 0.5) {
          const int h = n / 2;
          Register(C, szLabel, "half-off-left", -h, 32);
          Register(C, szLabel, "half-off-right", C->nDst - h, 32);
          Register(C, szLabel, "half-off-top", 32, -h);
          Register(C, szLabel, "half-off-bottom", 32, C->nDst - h);
        }
      }
  // Encoder: a 1024^2 sprite, mean run 8, half opaque, 200 colours.
  static std::vector<Px_t> g_Img;
  for (int i : MakeSprite(1024, 8.0, 0.5, 99)) g_Img.push_back(i < 0 ? Px_t{0, 0, 0, 0} : Colour(i));
  benchmark::RegisterBenchmark("Rle8Enc/1024x1024/run8/opaque50%/zt", BM_Encode, &g_Img, 1024);
  zt::bench::AddCaseRatios("zt", [](const std::string& strCase, const std::string& strImpl) {
    const double dRun = RunOf(strCase);
    if (strImpl == "gather-limit") return dRun >= 32 ? zt::bench::AtLeast(0.9) : zt::bench::Goal_t{};
    if (strImpl == "sdl2-8bit-key" && dRun >= 8) return zt::bench::AtLeast(2.5);
    if (strImpl == "sdl2-32bit-key-rle") {
      if (dRun <= 2) return zt::bench::AtLeast(1.2);
      if (dRun <= 8) return zt::bench::AtLeast(1);
      if (dRun <= 32) return zt::bench::AtLeast(0.6);
    }
    return zt::bench::Goal_t{};
  });
  zt::bench::AddCounter("Rle8Enc_t 1024^2, runs of 8, 50 % opaque: ns/px",
                        "Rle8Enc/1024x1024/run8/opaque50%/zt", "ns/px", zt::bench::AtMost(2));
  zt::bench::SetQuickFilter("Rle8Blt/512x512/run(1.5|8|32)/opaque50%/(whole|half-off-left)/|Rle8Enc/");
  return zt::bench::Main(argc, argv, "ztraster_rle8_bench");
}
