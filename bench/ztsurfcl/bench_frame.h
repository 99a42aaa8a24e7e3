// SPDX-License-Identifier: Zlib
// What the presentation benchmarks of both builds share: the ztSurfCl frame (the start-up
// gradient, the top-half re-render) on a fixed 512 x 512 surface, and the window set up as
// ztSurfCl sets it up.
#pragma once

#include <cstdint>

#include "rap/ztsurfcl.h"
#include "rap/ztwinapp.h"

namespace zt::bench {

inline uint8_t Low8(int n) { return static_cast<uint8_t>(n & 0xFF); }

// Every pixel {x, y, 0, 0}.
inline void RenderAll(rap::SurfCl_t& Surf) {
  rap::SurfCl_t::PxFmt8888_t* pData = Surf.GetData();
  for (int y = 0; y < Surf.GetSurfH(); ++y)
    for (int x = 0; x < Surf.GetSurfW(); ++x)
      pData[y * Surf.GetSurfW() + x] = {Low8(x), Low8(y), 0, 0};
}

// The top half {x, y, (x * y * nFrame) / 1000, 0}, the product wrapping as a signed 32-bit value.
inline void RenderTop(rap::SurfCl_t& Surf, int nFrame) {
  rap::SurfCl_t::PxFmt8888_t* pData = Surf.GetData();
  const int nW = Surf.GetSurfW();
  for (int y = 0; y < Surf.GetSurfH() / 2; ++y)
    for (int x = 0; x < nW; ++x) {
      const int32_t nProd = static_cast<int32_t>(static_cast<uint32_t>(x) *
                                                 static_cast<uint32_t>(y) *
                                                 static_cast<uint32_t>(nFrame));
      pData[y * nW + x] = {Low8(x), Low8(y), Low8(nProd / 1000), 0};
    }
}

// The ztSurfCl configuration: 512 x 512, no background, polling loop; the surface first.
inline void SetUp(rap::WinApp_t& App, rap::WinApp_t::Cfg_t& Cfg, rap::SurfCl_t& Surf,
                  rap::WinApp_t::EvRcvr_i& Rcvr) {
  Cfg.m_pszTitle = "ztSurfCl benchmark";
  Cfg.m_nClW = 512;
  Cfg.m_nClH = 512;
  Cfg.m_bBlackBg = false;
  Cfg.m_bRunEvs = true;
  App.AddEvRcvr(&Surf);
  App.AddEvRcvr(&Rcvr);
}

}  // namespace zt::bench
