// SPDX-License-Identifier: Zlib
// Linked before the console module into a second library at the same base as the first
// (dll_console.cpp): its code moves the module's window procedure to another address there.
#include <cstdio>

extern "C" __declspec(dllexport) int ZtConWinDllOther(int n) {
  volatile int anPad[512] = {};
  for (int i = 0; i < 512; ++i) anPad[i] = n * i + static_cast<int>(std::printf("%d", i));
  int nSum = 0;
  for (int i = 0; i < 512; ++i) nSum += anPad[i] ^ (nSum << 1);
  return nSum;
}
