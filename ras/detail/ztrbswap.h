// SPDX-License-Identifier: Zlib
// Stored B, G, R (, A) pixels to R, G, B (, A): bytes 0 and 2 of every pixel change places, from
// one buffer into another or in place, the rows kept in their order or reversed. Four ways that
// give the same bytes: 64-bit words (any processor), SSE2 (the baseline of both x86 builds), AVX2
// and AVX-512 with its byte permute (each taken when the processor has it). Internal to the TGA
// loader; tests force each way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "ras/detail/ztcpu.h"

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "the channel exchange below works on little-endian words"
#endif

#if defined(ZT_DETAIL_CPU_X86) && defined(__SSE2__)
#define ZT_DETAIL_RBSWAP_LANES 1
#endif

namespace zt::ras::detail {

// kAuto: the widest way the processor has. A way the processor lacks takes the widest below it
// that it has (SSE2 at least); all take the 64-bit words in a build without SSE2.
enum class RbPath_e { kAuto, kScalar, kSse2, kAvx2, kAvx512 };

// ---- 64-bit words ------------------------------------------------------------------------------

inline std::uint64_t RbLoad64(const std::uint8_t* p) {
  std::uint64_t u;
  std::memcpy(&u, p, 8);
  return u;
}

inline void RbStore64(std::uint8_t* p, std::uint64_t u) { std::memcpy(p, &u, 8); }

// Two 32-bit pixels in one word.
inline std::uint64_t RbSwap32x2(std::uint64_t u) {
  constexpr std::uint64_t kKeep = 0xFF00FF00FF00FF00ull, kLow = 0x000000FF000000FFull;
  return (u & kKeep) | ((u >> 16) & kLow) | ((u & kLow) << 16);
}

// Eight 24-bit pixels are 24 bytes, three words. Byte i of such a block (of any block that starts
// on a pixel) takes byte i + 2 when i % 3 == 0, byte i - 2 when i % 3 == 2, and stays when
// i % 3 == 1: RbPhase64(k, n) selects the bytes of phase n in word k.
constexpr std::uint64_t RbPhase64(int nWord, int nPhase) {
  std::uint64_t u = 0;
  for (int b = 0; b < 8; ++b)
    if ((8 * nWord + b) % 3 == nPhase) u |= std::uint64_t{0xFF} << (8 * b);
  return u;
}

// Loads all 24 bytes before storing any, so pD may be pS.
inline void RbBlock24x8(const std::uint8_t* pS, std::uint8_t* pD) {
  const std::uint64_t w0 = RbLoad64(pS), w1 = RbLoad64(pS + 8), w2 = RbLoad64(pS + 16);
  RbStore64(pD, ((w0 >> 16 | w1 << 48) & RbPhase64(0, 0)) | (w0 & RbPhase64(0, 1)) |
                    ((w0 << 16) & RbPhase64(0, 2)));
  RbStore64(pD + 8, ((w1 >> 16 | w2 << 48) & RbPhase64(1, 0)) | (w1 & RbPhase64(1, 1)) |
                        ((w1 << 16 | w0 >> 48) & RbPhase64(1, 2)));
  RbStore64(pD + 16, ((w2 >> 16) & RbPhase64(2, 0)) | (w2 & RbPhase64(2, 1)) |
                         ((w2 << 16 | w1 >> 48) & RbPhase64(2, 2)));
}

inline void RbSwap24Words(const std::uint8_t* pS, std::uint8_t* pD, std::size_t nPx) {
  std::size_t i = 0;
  for (; i + 8 <= nPx; i += 8, pS += 24, pD += 24) RbBlock24x8(pS, pD);
  for (; i < nPx; ++i, pS += 3, pD += 3) {
    const std::uint8_t b = pS[0], g = pS[1], r = pS[2];
    pD[0] = r;
    pD[1] = g;
    pD[2] = b;
  }
}

inline void RbSwap32Words(const std::uint8_t* pS, std::uint8_t* pD, std::size_t nPx) {
  std::size_t i = 0;
  for (; i + 2 <= nPx; i += 2, pS += 8, pD += 8) RbStore64(pD, RbSwap32x2(RbLoad64(pS)));
  if (i < nPx) {
    std::uint32_t u;
    std::memcpy(&u, pS, 4);
    u = (u & 0xFF00FF00u) | ((u >> 16) & 0xFFu) | ((u & 0xFFu) << 16);
    std::memcpy(pD, &u, 4);
  }
}

#if defined(ZT_DETAIL_RBSWAP_LANES)
// ---- vector lanes ------------------------------------------------------------------------------
// A 24-bit block of three registers (48 or 96 bytes, 16 or 32 pixels) needs no byte shuffle:
// each output register is its own input bytes (phase 1) blended with the input two bytes on
// (phase 0) and two bytes back (phase 2), loaded from those addresses. The two loads that would
// leave the block (two back from its start, two on from its end) are register shifts instead,
// so a block reads only its own bytes, all of them before it stores: pD may be pS.

// kRbMasks<N>.a[r][n]: the bytes of phase n in register r of a block of N-byte registers.
struct RbMasks_t {
  alignas(32) std::uint8_t a[3][3][32];
};

constexpr RbMasks_t MakeRbMasks(int nRegBytes) {
  RbMasks_t M{};
  for (int r = 0; r < 3; ++r)
    for (int n = 0; n < 3; ++n)
      for (int j = 0; j < nRegBytes; ++j) M.a[r][n][j] = (nRegBytes * r + j) % 3 == n ? 0xFF : 0;
  return M;
}

inline constexpr RbMasks_t kRbMasks16 = MakeRbMasks(16);
inline constexpr RbMasks_t kRbMasks32 = MakeRbMasks(32);

inline __m128i RbLoad128(const std::uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

inline void RbStore128(std::uint8_t* p, __m128i v) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

inline __m128i RbMask128(int r, int n) {
  return _mm_load_si128(reinterpret_cast<const __m128i*>(kRbMasks16.a[r][n]));
}

// Register r of a block: vOn two bytes on, vAt its own bytes, vBack two bytes back.
inline __m128i RbSelect128(int r, __m128i vOn, __m128i vAt, __m128i vBack) {
  return _mm_or_si128(_mm_or_si128(_mm_and_si128(vOn, RbMask128(r, 0)), _mm_and_si128(vAt, RbMask128(r, 1))),
                      _mm_and_si128(vBack, RbMask128(r, 2)));
}

// Sixteen 24-bit pixels.
inline void RbBlock24x16(const std::uint8_t* pS, std::uint8_t* pD) {
  const __m128i v0 = RbLoad128(pS), v1 = RbLoad128(pS + 16), v2 = RbLoad128(pS + 32);
  const __m128i vOn0 = RbLoad128(pS + 2), vOn1 = RbLoad128(pS + 18), vOn2 = _mm_srli_si128(v2, 2);
  const __m128i vBack0 = _mm_slli_si128(v0, 2), vBack1 = RbLoad128(pS + 14), vBack2 = RbLoad128(pS + 30);
  const __m128i o0 = RbSelect128(0, vOn0, v0, vBack0);
  const __m128i o1 = RbSelect128(1, vOn1, v1, vBack1);
  const __m128i o2 = RbSelect128(2, vOn2, v2, vBack2);
  RbStore128(pD, o0);
  RbStore128(pD + 16, o1);
  RbStore128(pD + 32, o2);
}

// Four 32-bit pixels: the 16-bit halves of each pixel exchanged, then its bytes 1 and 3 put back.
inline __m128i RbSwap32x4(__m128i v) {
  const __m128i vRot = _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xB1), 0xB1);
  const __m128i vKeep = _mm_set1_epi32(static_cast<int>(0xFF00FF00u));
  return _mm_or_si128(_mm_and_si128(v, vKeep), _mm_andnot_si128(vKeep, vRot));
}

// Whole runs of pixels: the widest blocks first, then narrower ones, then the words.
inline void RbRun24Sse2(const std::uint8_t* pS, std::uint8_t* pD, std::size_t nPx) {
  std::size_t i = 0;
  for (; i + 16 <= nPx; i += 16, pS += 48, pD += 48) RbBlock24x16(pS, pD);
  if (i != nPx) RbSwap24Words(pS, pD, nPx - i);
}

inline void RbRun32Sse2(const std::uint8_t* pS, std::uint8_t* pD, std::size_t nPx) {
  std::size_t i = 0;
  for (; i + 8 <= nPx; i += 8, pS += 32, pD += 32) {
    const __m128i v0 = RbLoad128(pS), v1 = RbLoad128(pS + 16);
    RbStore128(pD, RbSwap32x4(v0));
    RbStore128(pD + 16, RbSwap32x4(v1));
  }
  for (; i + 4 <= nPx; i += 4, pS += 16, pD += 16) RbStore128(pD, RbSwap32x4(RbLoad128(pS)));
  if (i != nPx) RbSwap32Words(pS, pD, nPx - i);
}

__attribute__((target("avx2"))) inline __m256i RbLoad256(const std::uint8_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

__attribute__((target("avx2"))) inline void RbStore256(std::uint8_t* p, __m256i v) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

__attribute__((target("avx2"))) inline __m256i RbMask256(int r, int n) {
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(kRbMasks32.a[r][n]));
}

__attribute__((target("avx2"))) inline __m256i RbSelect256(int r, __m256i vOn, __m256i vAt, __m256i vBack) {
  return _mm256_blendv_epi8(_mm256_blendv_epi8(vAt, vOn, RbMask256(r, 0)), vBack, RbMask256(r, 2));
}

// Thirty-two 24-bit pixels. The shifts by two bytes cross the 128-bit lanes: the lane below (or
// above) is brought beside each lane first.
__attribute__((target("avx2"))) inline void RbBlock24x32(const std::uint8_t* pS, std::uint8_t* pD) {
  const __m256i v0 = RbLoad256(pS), v1 = RbLoad256(pS + 32), v2 = RbLoad256(pS + 64);
  const __m256i vOn0 = RbLoad256(pS + 2), vOn1 = RbLoad256(pS + 34);
  const __m256i vOn2 = _mm256_alignr_epi8(_mm256_permute2x128_si256(v2, v2, 0x81), v2, 2);
  const __m256i vBack0 = _mm256_alignr_epi8(v0, _mm256_permute2x128_si256(v0, v0, 0x08), 14);
  const __m256i vBack1 = RbLoad256(pS + 30), vBack2 = RbLoad256(pS + 62);
  const __m256i o0 = RbSelect256(0, vOn0, v0, vBack0);
  const __m256i o1 = RbSelect256(1, vOn1, v1, vBack1);
  const __m256i o2 = RbSelect256(2, vOn2, v2, vBack2);
  RbStore256(pD, o0);
  RbStore256(pD + 32, o1);
  RbStore256(pD + 64, o2);
}

__attribute__((target("avx2"))) inline void RbRun24Avx2(const std::uint8_t* pS, std::uint8_t* pD,
                                                        std::size_t nPx) {
  const std::size_t nBlocks = nPx / 32;
  for (std::size_t b = 0; b < nBlocks; ++b) RbBlock24x32(pS + 96 * b, pD + 96 * b);
  if (nPx % 32) RbRun24Sse2(pS + 96 * nBlocks, pD + 96 * nBlocks, nPx % 32);
}

// Where each byte of a register comes from for the byte shuffles below: bytes 0 and 2 of every
// pixel exchanged, the bytes of a pixel the register cuts off left where they are. (Loaded from
// tables: the forms that fill the lanes from smaller registers, like the unmasked permute, warn of
// an undefined register in some compilers' headers.)
struct RbOrder_t {
  alignas(64) std::uint8_t a[64];
};
constexpr RbOrder_t MakeRbOrder(int nPxBytes) {
  RbOrder_t T{};
  for (int i = 0; i < 64; ++i) {
    const int nAt = i % nPxBytes, nColoursEnd = i - nAt + 3;  // past the pixel's B, G, R
    T.a[i] = static_cast<std::uint8_t>(nColoursEnd > 64 || nAt == 1 || nAt == 3 ? i
                                       : nAt == 0                              ? i + 2
                                                                               : i - 2);
  }
  return T;
}
inline constexpr RbOrder_t kRbOrder24 = MakeRbOrder(3);
inline constexpr RbOrder_t kRbOrder32 = MakeRbOrder(4);

__attribute__((target("avx2"))) inline void RbRun32Avx2(const std::uint8_t* pS, std::uint8_t* pD,
                                                        std::size_t nPx) {
  const __m256i vOrder = _mm256_load_si256(reinterpret_cast<const __m256i*>(kRbOrder32.a));
  std::size_t i = 0;
  for (; i + 16 <= nPx; i += 16, pS += 64, pD += 64) {
    const __m256i v0 = RbLoad256(pS), v1 = RbLoad256(pS + 32);
    RbStore256(pD, _mm256_shuffle_epi8(v0, vOrder));
    RbStore256(pD + 32, _mm256_shuffle_epi8(v1, vOrder));
  }
  for (; i + 8 <= nPx; i += 8, pS += 32, pD += 32) RbStore256(pD, _mm256_shuffle_epi8(RbLoad256(pS), vOrder));
  if (i != nPx) RbRun32Sse2(pS, pD, nPx - i);
}

// AVX-512: a register holds 21 whole 24-bit pixels (63 bytes) or 16 32-bit ones, so one byte
// permute of its own bytes exchanges them, and the loads and stores are masked to the pixels of
// the run (nothing read or written past it, the last pixels included). Each step loads before it
// stores: pD may be pS.
#define ZT_DETAIL_RB_AVX512 __attribute__((target("avx512f,avx512bw,avx512vbmi")))

ZT_DETAIL_RB_AVX512 inline void RbRun24Avx512(const std::uint8_t* pS, std::uint8_t* pD,
                                              std::size_t nPx) {
  const __m512i vOrder = _mm512_load_si512(kRbOrder24.a);
  const __mmask64 k63 = ~__mmask64{0} >> 1;
  std::size_t i = 0;
  for (; i + 21 <= nPx; i += 21, pS += 63, pD += 63) {
    const __m512i v = _mm512_maskz_loadu_epi8(k63, pS);
    _mm512_mask_storeu_epi8(pD, k63, _mm512_maskz_permutexvar_epi8(k63, vOrder, v));
  }
  if (i != nPx) {
    const __mmask64 k = (__mmask64{1} << (3 * (nPx - i))) - 1;
    const __m512i v = _mm512_maskz_loadu_epi8(k, pS);
    _mm512_mask_storeu_epi8(pD, k, _mm512_maskz_permutexvar_epi8(k, vOrder, v));
  }
}

// The same steps for large images, with whole-register loads and stores while another pixel
// follows the step: a store's last byte, the next pixel's first as loaded, is written again by the
// next step (so pD may still be pS). Masked stores to lines outside the caches took half again as
// long as these; to lines within them, the masked ones are the faster.
ZT_DETAIL_RB_AVX512 inline void RbRun24Avx512Large(const std::uint8_t* pS, std::uint8_t* pD,
                                                   std::size_t nPx) {
  const __m512i vOrder = _mm512_load_si512(kRbOrder24.a);
  const __mmask64 kAll = ~__mmask64{0};  // the unmasked permute's header warns of an undefined register
  std::size_t i = 0;
  for (; i + 22 <= nPx; i += 21, pS += 63, pD += 63)
    _mm512_storeu_si512(pD, _mm512_maskz_permutexvar_epi8(kAll, vOrder, _mm512_loadu_si512(pS)));
  RbRun24Avx512(pS, pD, nPx - i);
}

ZT_DETAIL_RB_AVX512 inline void RbRun32Avx512(const std::uint8_t* pS, std::uint8_t* pD,
                                              std::size_t nPx) {
  const __m512i vOrder = _mm512_load_si512(kRbOrder32.a);
  std::size_t i = 0;
  for (; i + 16 <= nPx; i += 16, pS += 64, pD += 64)
    _mm512_storeu_si512(pD, _mm512_shuffle_epi8(_mm512_loadu_si512(pS), vOrder));
  if (i != nPx) {
    const __mmask64 k = (__mmask64{1} << (4 * (nPx - i))) - 1;
    _mm512_mask_storeu_epi8(pD, k, _mm512_shuffle_epi8(_mm512_maskz_loadu_epi8(k, pS), vOrder));
  }
}
#endif

// nRuns runs of nPx pixels: run k from pS + k * nSStep to pD + k * nDStep.
struct RbRuns_t {
  const std::uint8_t* pS;
  std::ptrdiff_t nSStep;
  std::uint8_t* pD;
  std::ptrdiff_t nDStep;
  std::size_t nPx, nRuns;
};

// How much of the next run is fetched ahead (enough for the processor's own prefetching to take
// over); shorter runs are not. In a large image, whose rows come from beyond the caches, the whole
// next run is, up to kRbAheadLarge: a kilobyte ahead left rows of 6 and 8 KiB up to a quarter
// slower.
constexpr std::size_t kRbAhead = 1024;
constexpr std::size_t kRbAheadLarge = 16384;

// Images of this many bytes and more take the large forms; below it they measured no faster.
constexpr std::size_t kRbLargeBytes = std::size_t{4} << 20;

using RbRunFn_t = void (*)(const std::uint8_t*, std::uint8_t*, std::size_t);

// The loop over the runs of one depth, nPxBytes bytes a pixel, by Run. Where the runs do not
// follow each other, kRbAhead bytes of the next run are fetched ahead, or with bLarge the whole
// run up to kRbAheadLarge (a constant where it can be: as a variable, it made small images' rows
// slower).
template <RbRunFn_t Run, bool bLarge>
inline void RbForRunsBy(const RbRuns_t& R, std::size_t nPxBytes) {
  // Copies: a store through a byte pointer could change R for all the compiler knows.
  const std::uint8_t* pS = R.pS;
  std::uint8_t* pD = R.pD;
  const std::ptrdiff_t nSStep = R.nSStep, nDStep = R.nDStep;
  const std::size_t nPx = R.nPx, nRuns = R.nRuns;
  // Runs that do not follow each other in memory (rows in reverse) leave the processor's own
  // prefetching to start again at each run: the start of the next one is asked for ahead.
  const std::size_t nRunBytes = nPx * nPxBytes;
  const bool bAhead = nSStep != static_cast<std::ptrdiff_t>(nRunBytes) && nRunBytes >= kRbAhead;
  const std::size_t nAhead = !bLarge ? kRbAhead : nRunBytes < kRbAheadLarge ? nRunBytes : kRbAheadLarge;
  for (std::size_t k = 0; k < nRuns; ++k) {
    const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(k);
    if (bAhead && k + 1 < nRuns)
      for (std::size_t i = 0; i < nAhead; i += 64) __builtin_prefetch(pS + (n + 1) * nSStep + i);
    Run(pS + n * nSStep, pD + n * nDStep, nPx);
  }
}

// The loop over the runs, one per way and form: each entry point below flattens it with the way's
// run functions into one function of the way's instruction set, so that short rows pay for no call
// or choice per row, and the small images' form is not made slower by the large one's code beside
// it (bLarge: a large image's, whose 24-bit runs take Run24Large; only AVX-512 has a form of its
// own).
template <RbRunFn_t Run24, RbRunFn_t Run32, bool bLarge>
inline void RbForRuns(bool b32, const RbRuns_t& R) {
  if (b32)
    RbForRunsBy<Run32, bLarge>(R, 4);
  else
    RbForRunsBy<Run24, bLarge>(R, 3);
}

template <bool bLarge>
inline void RbRunsWords(bool b32, const RbRuns_t& R) {
  RbForRuns<RbSwap24Words, RbSwap32Words, bLarge>(b32, R);
}

#if defined(ZT_DETAIL_RBSWAP_LANES)
template <bool bLarge>
__attribute__((flatten)) inline void RbRunsSse2(bool b32, const RbRuns_t& R) {
  RbForRuns<RbRun24Sse2, RbRun32Sse2, bLarge>(b32, R);
}

template <bool bLarge>
__attribute__((target("avx2"), flatten)) inline void RbRunsAvx2(bool b32, const RbRuns_t& R) {
  RbForRuns<RbRun24Avx2, RbRun32Avx2, bLarge>(b32, R);
}

template <bool bLarge>
ZT_DETAIL_RB_AVX512 __attribute__((flatten)) inline void RbRunsAvx512(bool b32, const RbRuns_t& R) {
  RbForRuns<bLarge ? RbRun24Avx512Large : RbRun24Avx512, RbRun32Avx512, bLarge>(b32, R);
}
#undef ZT_DETAIL_RB_AVX512
#endif

// The way ePath names that this build and processor have.
inline RbPath_e RbResolve(RbPath_e ePath) {
#if defined(ZT_DETAIL_RBSWAP_LANES)
  if (ePath == RbPath_e::kScalar || ePath == RbPath_e::kSse2) return ePath;
  if (ePath != RbPath_e::kAvx2 && HasAvx512Vbmi()) return RbPath_e::kAvx512;
  if (HasAvx2()) return RbPath_e::kAvx2;
  return RbPath_e::kSse2;
#else
  (void)ePath;
  return RbPath_e::kScalar;
#endif
}

// The runs R of 32-bit (b32) or 24-bit pixels, of a large image (bLarge) or not, by the way ePath,
// already resolved. Every run's destination is its source or does not overlap it.
inline void RbSwapRuns(RbPath_e ePath, bool b32, bool bLarge, const RbRuns_t& R) {
#if defined(ZT_DETAIL_RBSWAP_LANES)
  if (ePath == RbPath_e::kAvx512) return bLarge ? RbRunsAvx512<true>(b32, R) : RbRunsAvx512<false>(b32, R);
  if (ePath == RbPath_e::kAvx2) return bLarge ? RbRunsAvx2<true>(b32, R) : RbRunsAvx2<false>(b32, R);
  if (ePath == RbPath_e::kSse2) return bLarge ? RbRunsSse2<true>(b32, R) : RbRunsSse2<false>(b32, R);
#endif
  bLarge ? RbRunsWords<true>(b32, R) : RbRunsWords<false>(b32, R);
}

// A stored image of nH rows of nW pixels of nPxBytes (3 or 4) bytes at pIn into R, G, B (, A)
// order with the top row first at pOut; bBottomFirst: pIn holds the bottom row first. pOut is
// pIn (in place) or does not overlap it. An image without pixels is left alone. Images of
// nLargeFrom bytes and more take the large forms (tests pass 0 to take them at every size).
inline void RbSwapImage(RbPath_e ePath, const std::uint8_t* pIn, std::uint8_t* pOut, std::size_t nW,
                        std::size_t nH, std::size_t nPxBytes, bool bBottomFirst,
                        std::size_t nLargeFrom = kRbLargeBytes) {
  if (nW == 0 || nH == 0) return;
  ePath = RbResolve(ePath);
  const bool b32 = nPxBytes == 4;
  const std::size_t nRow = nW * nPxBytes;
  const bool bLarge = nRow * nH >= nLargeFrom;  // the image is in memory: its size fits
  const std::ptrdiff_t nStep = static_cast<std::ptrdiff_t>(nRow);
  if (!bBottomFirst) {
    RbSwapRuns(ePath, b32, bLarge, {pIn, 0, pOut, 0, nW * nH, 1});
  } else if (pIn != pOut) {
    RbSwapRuns(ePath, b32, bLarge, {pIn + (nH - 1) * nRow, -nStep, pOut, nStep, nW, nH});
  } else {
    // Row y and row nH - 1 - y change places, a piece at a time through a buffer in the cache;
    // the middle row of an odd height stays where it is.
    constexpr std::size_t kPiecePx = 512;  // a multiple of every block
    std::uint8_t aPiece[kPiecePx * 4];
    for (std::size_t y = 0; y < nH / 2; ++y) {
      std::uint8_t* pTop = pOut + y * nRow;
      std::uint8_t* pBottom = pOut + (nH - 1 - y) * nRow;
      for (std::size_t x = 0; x < nW; x += kPiecePx) {
        const std::size_t n = nW - x < kPiecePx ? nW - x : kPiecePx;
        const std::size_t nAt = x * nPxBytes;
        RbSwapRuns(ePath, b32, bLarge, {pTop + nAt, 0, aPiece, 0, n, 1});
        RbSwapRuns(ePath, b32, bLarge, {pBottom + nAt, 0, pTop + nAt, 0, n, 1});
        std::memcpy(pBottom + nAt, aPiece, n * nPxBytes);
      }
    }
    if (nH % 2) {
      std::uint8_t* pMiddle = pOut + (nH / 2) * nRow;
      RbSwapRuns(ePath, b32, bLarge, {pMiddle, 0, pMiddle, 0, nW, 1});
    }
  }
}

}  // namespace zt::ras::detail
