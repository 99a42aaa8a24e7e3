// SPDX-License-Identifier: Zlib
// Surface client: the pixel store, its sizing and fill, and the draw handler. The presentation
// itself is the backend's (ztsurfcl_platform.h).
#include "rap/ztsurfcl.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "rap/detail/ztsurfcl_platform.h"
#include "sys/ztassert.h"

namespace zt::rap {

class SurfClImpl_t {
 public:
  explicit SurfClImpl_t(bool bFitCl) : m_bFitCl(bFitCl) {}

  // Elements that remain keep their linear index; new ones are zero in all four bytes.
  void Resize(int nSurfW, int nSurfH) {
    ZT_CHECK(nSurfW >= 0 && nSurfH >= 0);
    // The count in 64 bits: a 32-bit size_t would wrap (65536 x 65536 to 0) and leave a surface
    // smaller than its size. A count beyond size_t is past the container's limit, so the resize
    // fails as for any size that memory cannot hold.
    const uint64_t uCount = static_cast<uint64_t>(nSurfW) * static_cast<uint64_t>(nSurfH);
    m_Data.resize(uCount > SIZE_MAX ? SIZE_MAX : static_cast<size_t>(uCount));
    // Only once the pixels are there: a failed resize leaves the surface as it was.
    m_nSurfW = nSurfW;
    m_nSurfH = nSurfH;
  }

  void Fill(const SurfCl_t::PxFmt8888_t& Clr) {
    const SurfCl_t::PxFmt8888_t Clr2 = {Clr.m_R, Clr.m_G, Clr.m_B, 0};
    ZT_CHECK(!m_Data.empty());
    if (m_Data.empty()) return;
    if (Clr2.m_R == Clr2.m_G && Clr2.m_G == Clr2.m_B)
      std::memset(m_Data.data(), Clr2.m_R, m_Data.size() * sizeof m_Data[0]);  // fourth byte too
    else
      std::fill(m_Data.begin(), m_Data.end(), Clr2);
  }

  void OnSize(const WinApp_t::SizeEv_t& SizeEv) {
    ZT_CHECK_RET(SizeEv.m_nClW >= 0 && SizeEv.m_nClH >= 0);
    m_nClW = SizeEv.m_nClW;
    m_nClH = SizeEv.m_nClH;
    if (m_bFitCl) Resize(m_nClW, m_nClH);
  }

  void Draw(WinApp_t& App) {
    if (m_Data.empty()) return;  // no surface: nothing drawn, no device context taken
    HWND hWnd = App.GetHWnd();
    ZT_CHECK(hWnd);
    // Without a window there is nothing to draw on; the platform would take the whole screen's
    // device context for a null window.
    if (!hWnd) return;
    ZT_CHECK(!m_Data.empty());
    surfcl::platform::Present(hWnd, m_Data.data(), m_nSurfW, m_nSurfH, m_nClW, m_nClH);
  }

  bool m_bFitCl;
  int m_nSurfW = 0;
  int m_nSurfH = 0;
  int m_nClW = 0;
  int m_nClH = 0;
  std::vector<SurfCl_t::PxFmt8888_t> m_Data;
};

SurfCl_t::SurfCl_t(bool bFitCl, int nSurfW, int nSurfH) : m_pImpl(new SurfClImpl_t(bFitCl)) {
  ZT_CHECK_RET(nSurfW >= 0 && nSurfH >= 0);
  // The allocation failure goes to the caller; the destructor does not run for an object whose
  // constructor threw, so the implementation goes here.
  try {
    m_pImpl->Resize(nSurfW, nSurfH);
  } catch (...) {
    delete m_pImpl;
    throw;
  }
}

SurfCl_t::~SurfCl_t() { delete m_pImpl; }

void SurfCl_t::Fill(const PxFmt8888_t& Clr) {
  ZT_CHECK_IMPL();
  m_pImpl->Fill(Clr);
}

int SurfCl_t::GetSurfW() const {
  ZT_CHECK_IMPL();
  return m_pImpl->m_nSurfW;
}

int SurfCl_t::GetSurfH() const {
  ZT_CHECK_IMPL();
  return m_pImpl->m_nSurfH;
}

SurfCl_t::PxFmt8888_t* SurfCl_t::GetData() {
  ZT_CHECK_IMPL();
  return m_pImpl->m_Data.empty() ? nullptr : m_pImpl->m_Data.data();
}

void SurfCl_t::OnSizeEv(const WinApp_t::SizeEv_t& SizeEv, WinApp_t& /*App*/) {
  ZT_CHECK_IMPL();
  m_pImpl->OnSize(SizeEv);
}

void SurfCl_t::OnDrawEv(const WinApp_t::DrawEv_t& /*DrawEv*/, WinApp_t& App) {
  ZT_CHECK_IMPL();
  m_pImpl->Draw(App);
}

namespace surfcl {

namespace {
void Put32(uint8_t* pb, uint32_t u) {
  for (int i = 0; i < 4; ++i) pb[i] = static_cast<uint8_t>(u >> (8 * i));
}
void Put16(uint8_t* pb, uint16_t u) {
  pb[0] = static_cast<uint8_t>(u);
  pb[1] = static_cast<uint8_t>(u >> 8);
}
}  // namespace

void DescribeSurface(uint8_t* pbInfo, int nSurfW, int nSurfH) {
  std::memset(pbInfo, 0, kBmpInfoLen);
  Put32(pbInfo + 0, 40);                                   // biSize
  Put32(pbInfo + 4, static_cast<uint32_t>(nSurfW));        // biWidth
  Put32(pbInfo + 8, 0u - static_cast<uint32_t>(nSurfH));   // biHeight: negative, top row first
  Put16(pbInfo + 12, 1);                                   // biPlanes
  Put16(pbInfo + 14, 32);                                  // biBitCount
  Put32(pbInfo + 16, 3);                                   // biCompression: BI_BITFIELDS
  Put32(pbInfo + 40, 0x000000FFu);                         // red mask
  Put32(pbInfo + 44, 0x0000FF00u);                         // green mask
  Put32(pbInfo + 48, 0x00FF0000u);                         // blue mask
}

}  // namespace surfcl
}  // namespace zt::rap
