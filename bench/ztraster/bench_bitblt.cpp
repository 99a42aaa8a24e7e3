// SPDX-License-Identifier: Zlib
// BitBlt of 3-byte pixels beside pixman (PIXMAN_OP_SRC on r8g8b8), SDL2 (SDL_BlitSurface between
// 24-bit surfaces) and one memcpy of the same bytes (the limit, aligned to 64 bytes at both ends).
// More bounds show what the memory system gives for the case's own layout:
// "memcpy-at-offsets", one memcpy of the same bytes from and to the offsets (mod 64) of the
// case's first row, and "memcpy-rows", a bare loop of one memcpy per row over the very same rows
// and pitches. The row bounds move the aligned 32-byte blocks the case's rows touch, in
// straight-line code: "read-rows" only loads the source blocks, "write-rows" only stores to the
// destination blocks, and "aligned-rows" copies them, each block loaded once and stored once, as
// if source and destination had the same alignment: the fewest and cheapest moves that read and
// write the cache lines any copy of these rows must read and write.
//
// Source 1024 x 1024, destination 1280 x 1024, regions of 1, 64^2, 256^2, 640^2 and 1024^2
// pixels at several x (top row 0). glibc's memcpy slows down sharply when the destination lies
// 1-31 bytes (mod 4096) behind the source, so the distance between the buffers is fixed at
// 2048 + 64 bytes (mod 4096); the "dist" counter shows the distance of the first row copied.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "ras/ztbitblt.h"
#include "bench/common/ztbench.h"

namespace {

#if defined(ZT_DETAIL_CPU_X86)
// The row bounds use 32-byte moves; they run where the processor has them.
#define ZT_BENCH_AVX2 __attribute__((target("avx2")))
using Block_t = unsigned char __attribute__((vector_size(32)));

// The aligned 32-byte blocks that rows of nRow bytes from p touch.
struct Blocks_t {
  std::uintptr_t nFirst;
  std::size_t nCount;
};
Blocks_t BlocksOf(const unsigned char* p, std::size_t nRow) {
  const auto a = reinterpret_cast<std::uintptr_t>(p);
  return {a & ~std::uintptr_t{31}, ((a + nRow + 31) & ~std::uintptr_t{31}) / 32 - a / 32};
}

// Block kI of a row of kD destination and kS source blocks (either may be 0: only loads, only
// stores). Each block is loaded once and stored once; a source block beyond the last destination
// block is folded into it, the last source block serves a destination block beyond it.
template <std::size_t kI, std::size_t kD, std::size_t kS>
ZT_BENCH_AVX2 inline __attribute__((always_inline)) void MoveBlock(Block_t& V, const Block_t* pS,
                                                                   Block_t* pD) {
  if constexpr (kI < kS) V = kD ? pS[kI] : (V | pS[kI]);
  if constexpr (kI + 1 == kD && kS == kD + 1) V |= pS[kD];
  if constexpr (kI < kD) pD[kI] = V;
}

// Rows in straight-line code, as the copy's own rows are: a loop over a few blocks costs more in
// branches than the moves do, which would make the bound too slow.
template <std::size_t kD, std::size_t kS, std::size_t... kI>
ZT_BENCH_AVX2 void MoveRowsOf(std::uintptr_t nD, std::size_t nDP, std::uintptr_t nS,
                              std::size_t nSP, int nRows, std::index_sequence<kI...>) {
  Block_t Acc{};
  benchmark::DoNotOptimize(Acc);
  for (int y = 0; y < nRows; ++y) {
    Block_t V = Acc;
    (MoveBlock<kI, kD, kS>(V, reinterpret_cast<const Block_t*>(nS + y * nSP),
                           reinterpret_cast<Block_t*>(nD + y * nDP)),
     ...);
    if constexpr (kD == 0) Acc = V;
  }
  benchmark::DoNotOptimize(Acc);
}

using MoveRows_t = void (*)(std::uintptr_t, std::size_t, std::uintptr_t, std::size_t, int);
template <std::size_t kD, std::size_t kS>
ZT_BENCH_AVX2 void MoveRows(std::uintptr_t nD, std::size_t nDP, std::uintptr_t nS,
                            std::size_t nSP, int nRows) {
  MoveRowsOf<kD, kS>(nD, nDP, nS, nSP, nRows, std::make_index_sequence<(kD ? kD : kS)>());
}

// Rows of 1..32 blocks (beyond, in the 640^2 and 1024^2 cases, no bound is shown): only loads,
// only stores, or a copy whose source has one block fewer, as many, or one more.
constexpr std::size_t kMaxBlocks = 32;
template <std::size_t... kN>
constexpr MoveRows_t kMoveRows[][kMaxBlocks] = {
    {&MoveRows<0, kN + 1>...},
    {&MoveRows<kN + 1, 0>...},
    {&MoveRows<kN + 1, kN>...},
    {&MoveRows<kN + 1, kN + 1>...},
    {&MoveRows<kN + 1, kN + 2>...}};
template <std::size_t... kN>
constexpr auto& MoveRowsTable(std::index_sequence<kN...>) {
  return kMoveRows<kN...>;
}

enum class Bound_e { kRead, kWrite, kCopy };

// The bound's rows: the blocks the copy's rows touch (at most kMaxBlocks), moved with aligned
// loads and stores.
void MoveAlignedRows(Bound_e eBound, unsigned char* pD, std::size_t nDP, const unsigned char* pS,
                     std::size_t nSP, std::size_t nRow, int nRows) {
  const Blocks_t D = BlocksOf(pD, nRow), S = BlocksOf(pS, nRow);
  const auto& aTable = MoveRowsTable(std::make_index_sequence<kMaxBlocks>());
  if (eBound == Bound_e::kRead)
    aTable[0][S.nCount - 1](0, 0, S.nFirst, nSP, nRows);
  else if (eBound == Bound_e::kWrite)
    aTable[1][D.nCount - 1](D.nFirst, nDP, 0, 0, nRows);
  else  // a row's blocks differ by at most one
    aTable[2 + S.nCount + 1 - D.nCount][D.nCount - 1](D.nFirst, nDP, S.nFirst, nSP, nRows);
}
#endif

using zt::ras::PxFmt888_t;

constexpr int kSrcW = 1024, kSrcH = 1024, kDstW = 1280, kDstH = 1024;
constexpr std::size_t kSrcBytes = std::size_t(kSrcW) * kSrcH * 3;
constexpr std::size_t kDstBytes = std::size_t(kDstW) * kDstH * 3;
constexpr std::size_t kDistance = 2048 + 64;

struct Images_t {
  unsigned char* pBlock;
  unsigned char* pSrc;
  unsigned char* pDst;
  pixman_image_t* pPixSrc;
  pixman_image_t* pPixDst;
  SDL_Surface* pSdlSrc;
  SDL_Surface* pSdlDst;

  Images_t() {
    // One block: the source, then the destination at a page-aligned distance plus kDistance.
    const std::size_t nSrcSpan = (kSrcBytes + 4095) / 4096 * 4096;
    pBlock = static_cast<unsigned char*>(std::aligned_alloc(4096, nSrcSpan + kDstBytes + 8192));
    pSrc = pBlock;
    pDst = pBlock + nSrcSpan + kDistance;
    for (std::size_t i = 0; i < kSrcBytes; ++i) pSrc[i] = static_cast<unsigned char>(i * 7 + 1);
    std::memset(pDst, 0, kDstBytes);
    pPixSrc = pixman_image_create_bits(PIXMAN_r8g8b8, kSrcW, kSrcH,
                                       reinterpret_cast<std::uint32_t*>(pSrc), kSrcW * 3);
    pPixDst = pixman_image_create_bits(PIXMAN_r8g8b8, kDstW, kDstH,
                                       reinterpret_cast<std::uint32_t*>(pDst), kDstW * 3);
    pSdlSrc = SDL_CreateRGBSurfaceWithFormatFrom(pSrc, kSrcW, kSrcH, 24, kSrcW * 3,
                                                 SDL_PIXELFORMAT_RGB24);
    pSdlDst = SDL_CreateRGBSurfaceWithFormatFrom(pDst, kDstW, kDstH, 24, kDstW * 3,
                                                 SDL_PIXELFORMAT_RGB24);
    SDL_SetSurfaceBlendMode(pSdlSrc, SDL_BLENDMODE_NONE);
  }
};

Images_t& Images() {
  static Images_t g_Images;
  return g_Images;
}

// The region left after clipping at x (top row 0, whole destination as clip).
struct Cut_t {
  int nSrcX, nDstX, nW;
};
Cut_t CutAt(int x, int n) {
  Cut_t C{0, x, n};
  if (x + n > kDstW) C.nW = kDstW - x;
  if (x < 0) {
    C.nW += x;
    C.nSrcX = -x;
    C.nDstX = 0;
  }
  return C;
}

void Register(int n, const char* pszWhere, int x) {
  const std::string strCase = "BitBlt/" + std::to_string(n) + "x" + std::to_string(n) + "/" + pszWhere;
  const int nH = n;
  const Cut_t C = CutAt(x, n);
  const double dDist = static_cast<double>(
      (reinterpret_cast<std::uintptr_t>(Images().pDst + C.nDstX * 3) -
       reinterpret_cast<std::uintptr_t>(Images().pSrc + C.nSrcX * 3)) % 4096);
  auto Done = [=](benchmark::State& St) {
    St.SetBytesProcessed(static_cast<std::int64_t>(St.iterations()) * C.nW * nH * 3);
    St.counters["dist"] = dDist;
  };
  benchmark::RegisterBenchmark((strCase + "/zt").c_str(), [=](benchmark::State& St) {
    Images_t& I = Images();
    auto* pS = reinterpret_cast<const PxFmt888_t*>(I.pSrc);
    auto* pD = reinterpret_cast<PxFmt888_t*>(I.pDst);
    int nX = x, nN = n;
    for (auto _ : St) {
      benchmark::DoNotOptimize(nX);
      benchmark::DoNotOptimize(nN);
      zt::ras::BitBlt(pS, kSrcW, kSrcH, 0, 0, nN, nN, pD, kDstW, kDstH, nX, 0, 0, 0, -1, -1);
      benchmark::ClobberMemory();
    }
    Done(St);
  });
  benchmark::RegisterBenchmark((strCase + "/pixman").c_str(), [=](benchmark::State& St) {
    Images_t& I = Images();
    for (auto _ : St) {
      pixman_image_composite32(PIXMAN_OP_SRC, I.pPixSrc, nullptr, I.pPixDst, 0, 0, 0, 0, x, 0, n, n);
      benchmark::ClobberMemory();
    }
    Done(St);
  });
  benchmark::RegisterBenchmark((strCase + "/sdl2").c_str(), [=](benchmark::State& St) {
    Images_t& I = Images();
    for (auto _ : St) {
      SDL_Rect rcSrc{0, 0, n, n}, rcDst{x, 0, n, n};
      SDL_BlitSurface(I.pSdlSrc, &rcSrc, I.pSdlDst, &rcDst);
      benchmark::ClobberMemory();
    }
    Done(St);
  });
  benchmark::RegisterBenchmark((strCase + "/limit").c_str(), [=](benchmark::State& St) {
    Images_t& I = Images();
    const std::size_t nBytes = static_cast<std::size_t>(C.nW) * nH * 3;
    for (auto _ : St) {
      std::memcpy(I.pDst, I.pSrc, nBytes);
      benchmark::ClobberMemory();
    }
    Done(St);
  });
  benchmark::RegisterBenchmark((strCase + "/memcpy-at-offsets").c_str(), [=](benchmark::State& St) {
    Images_t& I = Images();
    const std::size_t nBytes = static_cast<std::size_t>(C.nW) * nH * 3;
    unsigned char* pD = I.pDst + C.nDstX * 3 % 64;
    const unsigned char* pS = I.pSrc + C.nSrcX * 3 % 64;
    for (auto _ : St) {
      std::memcpy(pD, pS, nBytes);
      benchmark::ClobberMemory();
    }
    Done(St);
  });
  benchmark::RegisterBenchmark((strCase + "/memcpy-rows").c_str(), [=](benchmark::State& St) {
    Images_t& I = Images();
    const std::size_t nRow = static_cast<std::size_t>(C.nW) * 3;
    unsigned char* pD = I.pDst + C.nDstX * 3;
    const unsigned char* pS = I.pSrc + C.nSrcX * 3;
    for (auto _ : St) {
      for (int y = 0; y < nH; ++y)
        std::memcpy(pD + std::size_t(y) * kDstW * 3, pS + std::size_t(y) * kSrcW * 3, nRow);
      benchmark::ClobberMemory();
    }
    Done(St);
  });
#if defined(ZT_DETAIL_CPU_X86)
  const std::size_t nRow = static_cast<std::size_t>(C.nW) * 3;
  unsigned char* const pD = Images().pDst + C.nDstX * 3;
  const unsigned char* const pS = Images().pSrc + C.nSrcX * 3;
  if (!zt::ras::detail::HasAvx2() || BlocksOf(pD, nRow).nCount > kMaxBlocks ||
      BlocksOf(pS, nRow).nCount > kMaxBlocks)
    return;
  for (const auto& [pszName, eBound] : {std::pair{"read-rows", Bound_e::kRead},
                                        std::pair{"write-rows", Bound_e::kWrite},
                                        std::pair{"aligned-rows", Bound_e::kCopy}}) {
    // A structured binding cannot be captured in C++17: the lambda takes a copy.
    benchmark::RegisterBenchmark((strCase + "/" + pszName).c_str(), [=, eBound = eBound](benchmark::State& St) {
      for (auto _ : St) {
        MoveAlignedRows(eBound, pD, kDstW * 3, pS, kSrcW * 3, nRow, nH);
        benchmark::ClobberMemory();
      }
      Done(St);
    });
  }
#endif
}

}  // namespace

int main(int argc, char** argv) {
  for (int n : {1, 64, 256, 640, 1024}) {
    Register(n, "x=0", 0);
    Register(n, "x=1", 1);
    Register(n, "x=16", 16);
    Register(n, "x=100", 100);
    if (n > 1) Register(n, "half-off-left", -n / 2);
    Register(n, "right-edge", kDstW - n);
    if (n > 1) Register(n, "half-off-right", kDstW - n / 2);
  }
  // "limit" is one memcpy of the same bytes; the other two bounds are shown without a goal.
  zt::bench::AddCaseRatios("zt", [](const std::string& strCase, const std::string& strImpl) {
    if (strImpl == "pixman") return zt::bench::AtLeast(1);
    if (strImpl == "sdl2") return zt::bench::AtLeast(1.5);
    const bool bMid = strCase.rfind("BitBlt/64x64/", 0) == 0 || strCase.rfind("BitBlt/256x256/", 0) == 0;
    if (strImpl == "limit" && bMid) return zt::bench::AtLeast(0.83);
    return zt::bench::Goal_t{};
  });
  zt::bench::SetQuickFilter("BitBlt/(64x64|256x256)/(x=0|x=1|half-off-left)/");
  return zt::bench::Main(argc, argv, "ztraster_bitblt_bench");
}
