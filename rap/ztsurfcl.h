// Surface client: a software frame buffer of 32-bit pixels that the application writes directly
// and that is presented, scaled to the whole client area, on every draw event of the window
// application. Register it with WinApp_t::AddEvRcvr (before the receivers that draw into it).
//
//   static zt::rap::SurfCl_t g_SurfCl(false, 512, 512);    // fixed size, stretched to the client
//   ...
//   SurfCl_t::PxFmt8888_t* pPx = g_SurfCl.GetData();       // pixel (x, y) at y * GetSurfW() + x
//   pPx[0] = {255, 0, 0, 0};                               // red
//   App.Redraw();                                          // presented at the next draw event
#pragma once

#include <cstdint>

#include "rap/ztwinapp.h"
#include "ras/ztpixel.h"

namespace zt::rap {

class SurfClImpl_t;

// A 32-bit pixel surface presented in the application window; a receiver of its events.
class SurfCl_t : public WinApp_t::EvRcvr_i {
 public:
  // One pixel in memory order red, green, blue, fourth byte (as a little-endian word 0xAABBGGRR;
  // the fourth byte is not presented): the raster modules' pixel, so the surface's pixels go to
  // Rle8Blt, BmfFnt_t::DrawTxt and DrawLine as they are.
  using PxFmt8888_t = zt::ras::PxFmt8888_t;

  // bFitCl: every size event resizes the surface to the client size; false keeps nSurfW × nSurfH
  // and stretches it. A negative size is reported and leaves an empty surface.
  SurfCl_t(bool bFitCl, int nSurfW, int nSurfH);
  ~SurfCl_t() override;
  SurfCl_t(const SurfCl_t&) = delete;
  SurfCl_t& operator=(const SurfCl_t&) = delete;

  // Every pixel becomes {R, G, B, 0}; a grey (R == G == B) fills every byte, the fourth included.
  void Fill(const PxFmt8888_t& Clr);
  // The surface size in pixels.
  int GetSurfW() const;
  int GetSurfH() const;
  // The first pixel, top row first, rows without gaps; null when empty. Valid until a resize.
  PxFmt8888_t* GetData();

  // The receiver's part: a size event resizes a fitting surface, a draw event presents it.
  void OnSizeEv(const WinApp_t::SizeEv_t& SizeEv, WinApp_t& App) override;
  void OnDrawEv(const WinApp_t::DrawEv_t& DrawEv, WinApp_t& App) override;

 private:
  SurfClImpl_t* m_pImpl;
};

}  // namespace zt::rap
