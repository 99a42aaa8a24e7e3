// SPDX-License-Identifier: Zlib
// DrawLine beside SDL2's software renderer (SDL_RenderDrawLine) and a loop that only stores the
// colour to the same pixels (the limit), at lengths 8, 64 and 512 in each octant, the long ones
// also through the SSE2 lanes a processor without AVX2 takes; DrawCircle
// beside SDL2_gfx's circleRGBA on the same renderer at radii 4, 32 and 300.
#include <SDL.h>
#include <SDL2_gfxPrimitives.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "ras/ztdraw.h"
#include "bench/common/ztbench.h"

namespace {

constexpr int kSide = 1100, kCentre = 550;
constexpr std::uint32_t kClr = 0xffffffffu;

struct Canvas_t {
  std::vector<std::uint32_t> Px = std::vector<std::uint32_t>(std::size_t(kSide) * kSide);
  SDL_Surface* pSurf;
  SDL_Renderer* pRnd;
  Canvas_t() {
    pSurf = SDL_CreateRGBSurfaceWithFormatFrom(Px.data(), kSide, kSide, 32, kSide * 4,
                                               SDL_PIXELFORMAT_ABGR8888);
    pRnd = SDL_CreateSoftwareRenderer(pSurf);
    SDL_SetRenderDrawColor(pRnd, 255, 255, 255, 255);
    SDL_SetRenderDrawBlendMode(pRnd, SDL_BLENDMODE_NONE);
  }
};

Canvas_t& Canvas() {
  static Canvas_t g_Canvas;
  return g_Canvas;
}

// The pixels of a line, by the same stepping as DrawLine, as buffer offsets.
std::vector<int> LineOffsets(int x0, int y0, int x1, int y1) {
  std::vector<int> v;
  const int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0), sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  const int n = dx > dy ? dx : dy;
  for (int k = 0; k <= n; ++k) {
    int x, y;
    if (dy > dx) {
      y = y0 + sy * k;
      x = x0 + sx * ((2 * k * dx + dy) / (2 * dy));
    } else {
      x = x0 + sx * k;
      y = y0 + sy * (dx ? (2 * k * dy + dx) / (2 * dx) : 0);
    }
    v.push_back(y * kSide + x);
  }
  return v;
}

void RegisterLine(int nLen, int nOctant) {
  const double dAngle = (22.5 + 45.0 * nOctant) * 3.14159265358979 / 180.0;
  const int x0 = kCentre, y0 = kCentre;
  const int x1 = x0 + static_cast<int>(std::lround(nLen * std::cos(dAngle)));
  const int y1 = y0 + static_cast<int>(std::lround(nLen * std::sin(dAngle)));
  const std::string strCase = "DrawLine/len" + std::to_string(nLen) + "/octant" + std::to_string(nOctant);
  // Ours through the given walk, the end points passed through memory so that the call is not
  // folded for the constant line.
  const auto RegisterZt = [&](const std::string& strImpl, zt::ras::detail::LinePath_e ePath) {
    benchmark::RegisterBenchmark((strCase + "/" + strImpl).c_str(), [=](benchmark::State& St) {
      Canvas_t& C = Canvas();
      int a = x0, b = y0, c = x1, d = y1;
      for (auto _ : St) {
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(c);
        if (ePath == zt::ras::detail::LinePath_e::kAuto)
          zt::ras::DrawLine(a, b, c, d, kClr, C.Px.data(), kSide, kSide);
        else
          zt::ras::detail::DrawLineBy(ePath, a, b, c, d, kClr, C.Px.data(), kSide, kSide);
        benchmark::ClobberMemory();
      }
    });
  };
  RegisterZt("zt", zt::ras::detail::LinePath_e::kAuto);
#if defined(ZT_DETAIL_DRAW_LANES)
  // The SSE2 lanes, which a processor without AVX2 takes, beside the default.
  if (nLen >= 64) {
    RegisterZt("zt-sse2", zt::ras::detail::LinePath_e::kSse2);
    zt::bench::AddRatio(strCase + ": limit / zt-sse2", strCase + "/limit", strCase + "/zt-sse2");
  }
#endif
  benchmark::RegisterBenchmark((strCase + "/sdl2-renderer").c_str(), [=](benchmark::State& St) {
    Canvas_t& C = Canvas();
    for (auto _ : St) {
      SDL_RenderDrawLine(C.pRnd, x0, y0, x1, y1);
      SDL_RenderFlush(C.pRnd);
      benchmark::ClobberMemory();
    }
  });
  const std::vector<int> Off = LineOffsets(x0, y0, x1, y1);
  benchmark::RegisterBenchmark((strCase + "/limit").c_str(), [=](benchmark::State& St) {
    Canvas_t& C = Canvas();
    std::uint32_t* p = C.Px.data();
    const int* pOff = Off.data();
    const int n = static_cast<int>(Off.size());
    for (auto _ : St) {
      for (int i = 0; i < n; ++i) p[pOff[i]] = kClr;
      benchmark::ClobberMemory();
    }
  });
}

void RegisterCircle(int nR) {
  const std::string strCase = "DrawCircle/r" + std::to_string(nR);
  benchmark::RegisterBenchmark((strCase + "/zt").c_str(), [=](benchmark::State& St) {
    Canvas_t& C = Canvas();
    int r = nR;
    for (auto _ : St) {
      benchmark::DoNotOptimize(r);
      zt::ras::DrawCircle(kCentre, kCentre, r, kClr, C.Px.data(), kSide, kSide);
      benchmark::ClobberMemory();
    }
  });
  benchmark::RegisterBenchmark((strCase + "/sdl2_gfx-circleRGBA").c_str(), [=](benchmark::State& St) {
    Canvas_t& C = Canvas();
    for (auto _ : St) {
      circleRGBA(C.pRnd, kCentre, kCentre, static_cast<Sint16>(nR), 255, 255, 255, 255);
      SDL_RenderFlush(C.pRnd);
      benchmark::ClobberMemory();
    }
  });
}

}  // namespace

int main(int argc, char** argv) {
  for (int nLen : {8, 64, 512})
    for (int nOctant = 0; nOctant < 8; ++nOctant) RegisterLine(nLen, nOctant);
  for (int nR : {4, 32, 300}) RegisterCircle(nR);
  // "limit" is a loop that only stores the same pixels: zt's time against it is how close zt
  // comes (1 at best).
  zt::bench::AddCaseRatios("zt", [](const std::string& strCase, const std::string& strImpl) {
    const bool bLimit = strImpl == "limit", bPeer = strImpl == "sdl2-renderer";
    if (strCase.rfind("DrawLine/len8/", 0) == 0 && bPeer) return zt::bench::AtLeast(5);
    if (strCase.rfind("DrawLine/len64/", 0) == 0 && bPeer) return zt::bench::AtLeast(1.5);
    if (strCase.rfind("DrawLine/len512/", 0) == 0 && bLimit) return zt::bench::AtLeast(0.87);
    if (strCase == "DrawCircle/r32") return zt::bench::AtLeast(50);
    return zt::bench::Goal_t{};
  });
  zt::bench::SetQuickFilter("DrawLine/len512/octant[03]/|DrawCircle/r32/");
  return zt::bench::Main(argc, argv, "ztraster_draw_bench");
}
