// SPDX-License-Identifier: Zlib
// A small library of our own for the dynamic-library tests: two exported functions.
#ifdef _WIN32
#define ZT_TESTLIB_EXPORT extern "C" __declspec(dllexport)
#else
#define ZT_TESTLIB_EXPORT extern "C" __attribute__((visibility("default")))
#endif

ZT_TESTLIB_EXPORT int ZtTestAdd(int nA, int nB) { return nA + nB; }

ZT_TESTLIB_EXPORT const char* ZtTestName() { return "zttestlib"; }
