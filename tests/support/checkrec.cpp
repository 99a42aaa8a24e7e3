// SPDX-License-Identifier: Zlib
#include "checkrec.h"

#include <gtest/gtest.h>

namespace zt::test {

namespace {
CheckRecorder_t* g_pRecorder = nullptr;
}

// Recorders nest as a stack: the newest takes the reports and its destructor reinstates the outer
// one, so they must be destroyed in reverse order of creation.
CheckRecorder_t::CheckRecorder_t() : m_pOuter(g_pRecorder) { g_pRecorder = this; }
CheckRecorder_t::~CheckRecorder_t() { g_pRecorder = m_pOuter; }

std::vector<std::string> CheckRecorder_t::Texts() const {
  std::vector<std::string> vTexts;
  for (const CheckReport_t& Report : m_vReports) vTexts.push_back(Report.strExp);
  return vTexts;
}

}  // namespace zt::test

void zt_test_check_handler(const char* pszExp, const char* pszFile, int nLine, const char* pszFunc) {
  using zt::test::g_pRecorder;
  if (g_pRecorder) {
    // Only the innermost recorder gets the report; outer ones don't see it.
    g_pRecorder->Add({pszExp, pszFile, nLine, pszFunc});
    return;
  }
  ADD_FAILURE_AT(pszFile, nLine) << "unexpected check report \"" << pszExp << "\" in " << pszFunc;
}
