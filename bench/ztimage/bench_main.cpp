// SPDX-License-Identifier: Zlib
// The TGA loader and the BMF font beside their peers; the benchmark files register their runs and
// ratios.
#include "bench/common/ztbench.h"

int main(int argc, char** argv) {
  zt::bench::SetQuickFilter("^(tga/512x512/|font/line80/)");
  return zt::bench::Main(argc, argv, "ztimage_bench");
}
