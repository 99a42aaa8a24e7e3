// SPDX-License-Identifier: Zlib
// Console window: the public face; the text flow is in ztconwin_flow.cpp, the windows are the
// backend's.
#include "rap/ztconwin.h"

#include "rap/detail/ztconwin_platform.h"
#include "sys/ztassert.h"

namespace zt::rap {

ConWin_t::ConWin_t(const char* pszTitle) : m_pImpl(NewConWinImpl(pszTitle)) {}

ConWin_t::~ConWin_t() {
  ZT_CHECK_IMPL();
  DeleteConWinImpl(m_pImpl);
}

bool ConWin_t::IsValid() const {
  ZT_CHECK_IMPL();
  return IsConWinValid(*m_pImpl);
}

void ConWin_t::Show(bool bShow) {
  ZT_CHECK_IMPL();
  ShowConWin(*m_pImpl, bShow);
}

void ConWin_t::SetPos(int nX, int nY, int nW, int nH) {
  ZT_CHECK_IMPL();
  SetConWinPos(*m_pImpl, nX, nY, nW, nH);
}

void ConWin_t::Print(const char* pszText) {
  ZT_CHECK_IMPL();
  FlowOf(*m_pImpl).AddText(pszText, false);
}

void ConWin_t::AddTxtRcvr(TxtRcvr_i* pRcvr) {
  ZT_CHECK_IMPL();
  FlowOf(*m_pImpl).AddTxtRcvr(pRcvr);
}

}  // namespace zt::rap
