// SPDX-License-Identifier: Zlib
// A report handler that prints each check report on standard output and lets the program go on,
// as a runtime whose assertion report can be dismissed would.
#include <cstdio>

void zt_test_check_handler(const char* pszExp, const char*, int, const char*) {
  std::printf("check: %s\n", pszExp);
}
