// SPDX-License-Identifier: Zlib
// What the processor offers beyond the baseline both x86 builds assume (SSE2), asked at run time
// so that one binary serves older and newer processors. Shared by the raster headers that have a
// wider path (ras/ztbitblt.h, ras/ztdraw.h, the TGA loader's channel exchange).
#pragma once

#if defined(__GNUC__) && (defined(__i386__) || defined(__x86_64__))
#include <immintrin.h>
#define ZT_DETAIL_CPU_X86 1
#endif

namespace zt::ras::detail {

#if defined(ZT_DETAIL_CPU_X86)
// Asked once per program: the processor and the operating system both handle AVX2.
inline bool HasAvx2() {
  static const bool s_bAvx2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return s_bAvx2;
}

// Asked once per program: AVX-512 with its byte instructions and the byte permute (BW, VBMI),
// which the processor and the operating system both handle.
inline bool HasAvx512Vbmi() {
  static const bool s_bAvx512Vbmi = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512bw") != 0 && __builtin_cpu_supports("avx512vbmi") != 0;
  }();
  return s_bAvx512Vbmi;
}
#endif

}  // namespace zt::ras::detail
