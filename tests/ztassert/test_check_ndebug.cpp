// SPDX-License-Identifier: Zlib
// The check forms as user code sees them without the handler switch and with NDEBUG: assert()
// is compiled out, yet the check-and-return forms still return and ZT_CHECK_EXP still runs.
#undef ZT_CHECK_HANDLER
#ifndef NDEBUG
#define NDEBUG
#endif
#include <gtest/gtest.h>

#include "sys/ztassert.h"

namespace {

int g_nRuns = 0;

bool Touch() {
  ++g_nRuns;
  return false;
}

int Guarded(const char* pszStr) {
  ZT_CHECK_RETV(pszStr, -1);
  return 1;
}

void GuardedVoid(const char* pszStr, int& nBody) {
  ZT_CHECK_RET(pszStr);
  ++nBody;
}

}  // namespace

TEST(CheckFormsNdebug, ReturnAndVerificationSurviveNdebug) {
  EXPECT_EQ(Guarded(nullptr), -1);
  EXPECT_EQ(Guarded("x"), 1);
  int nBody = 0;
  GuardedVoid(nullptr, nBody);
  EXPECT_EQ(nBody, 0);
  g_nRuns = 0;
  ZT_CHECK_EXP(Touch());
  EXPECT_EQ(g_nRuns, 1);
}
