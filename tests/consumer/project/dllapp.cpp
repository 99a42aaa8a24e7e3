// SPDX-License-Identifier: Zlib
// The log library alone: its header and its import library, nothing else of zt linked.
#include <cstdio>

#include "dll.h"

int main() {
  std::printf("SomeDllFunc(41) = %d\n", SomeDllFunc(41));
  return 0;
}
