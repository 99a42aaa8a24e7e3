// SPDX-License-Identifier: Zlib
// BitBlt of 3-byte pixels beside pixman (PIXMAN_OP_SRC on r8g8b8), SDL2 (SDL_BlitSurface between
// 24-bit surfaces) and one memcpy of the same bytes (the limit, aligned to 64 bytes at both ends).
// Two more bounds show what the memory system gives for the case's own layout:
// "memcpy-at-offsets", one memcpy of the same bytes from and to the offsets (mod 64) of the
// case's first row, and "memcpy-rows", a bare loop of one memcpy per row over the very same rows
// and pitches.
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

#include "ras/ztbitblt.h"
#include "bench/common/ztbench.h"

namespace {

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
