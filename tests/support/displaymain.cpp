// SPDX-License-Identifier: Zlib
// The main of the windowed unit tests: without a display they are skipped (exit code 77, which
// their CTest entries report as skipped) instead of failing for want of one.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!std::getenv("DISPLAY")) {
    std::printf("no DISPLAY: skipped\n");
    return 77;
  }
  return RUN_ALL_TESTS();
}
