// SPDX-License-Identifier: Zlib
// Cost of a tracked new/delete pair against glibc's malloc/free, with 10^3 to 10^6 blocks alive and
// blocks released in random order (judged with both in turns in one benchmark, and printed apart
// too); the memory the tracking takes per block; and, as a reference,
// the cost heaptrack adds to the same malloc/free workload (when heaptrack is installed).
//
// This program links the memory manager: new and delete are the tracked ones, malloc and free are
// glibc's own.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/common/ztbench.h"
#include "sys/ztmemmgr.h"  // last: it redefines new

namespace {

constexpr std::size_t kTable = 1 << 16;  // random indices and sizes, repeated

// The same sequence of (slot, size) pairs for every contender.
struct Pattern_t {
  std::vector<std::uint32_t> vuSlot;
  std::vector<std::uint32_t> vuSize;
  explicit Pattern_t(std::size_t uLive) : vuSlot(kTable), vuSize(kTable) {
    std::mt19937 Rng(12345);
    std::uniform_int_distribution<std::uint32_t> DistSlot(0, static_cast<std::uint32_t>(uLive - 1));
    std::uniform_int_distribution<std::uint32_t> DistSize(8, 64);
    for (std::size_t u = 0; u < kTable; ++u) {
      vuSlot[u] = DistSlot(Rng);
      vuSize[u] = DistSize(Rng);
    }
  }
};

struct Tracked_t {
  static void* Alloc(std::size_t uSize) { return new char[uSize]; }
  static void Free(void* p) { delete[] static_cast<char*>(p); }
};
struct Malloc_t {
  static void* Alloc(std::size_t uSize) { return std::malloc(uSize); }
  static void Free(void* p) { std::free(p); }
};

// uLive blocks of one contender, replaced one at a time in the pattern's order.
template <class Heap_t>
struct LiveSet_t {
  std::vector<void*> vpBlocks;
  std::size_t uStep = 0;
  explicit LiveSet_t(const Pattern_t& Pattern, std::size_t uLive) : vpBlocks(uLive) {
    for (std::size_t u = 0; u < uLive; ++u) vpBlocks[u] = Heap_t::Alloc(Pattern.vuSize[u % kTable]);
  }
  ~LiveSet_t() {
    for (void* p : vpBlocks) Heap_t::Free(p);
  }
  void Replace(const Pattern_t& Pattern, std::size_t uPairs) {
    for (std::size_t u = 0; u < uPairs; ++u) {
      const std::size_t uAt = uStep++ & (kTable - 1);
      void*& rpBlock = vpBlocks[Pattern.vuSlot[uAt]];
      Heap_t::Free(rpBlock);
      rpBlock = Heap_t::Alloc(Pattern.vuSize[uAt]);
      benchmark::DoNotOptimize(rpBlock);
    }
  }
};

// One contender alone, one pair per iteration.
template <class Heap_t>
void BM_ReplacePair(benchmark::State& State) {
  const std::size_t uLive = static_cast<std::size_t>(State.range(0));
  const Pattern_t Pattern(uLive);
  LiveSet_t<Heap_t> Set(Pattern, uLive);
  for (auto _ : State) Set.Replace(Pattern, 1);
  State.SetItemsProcessed(State.iterations());
}

// Both contenders in one benchmark, in turns of kTurn pairs, each on a live set of its own: both
// see the same moments of a shared, changing machine, so their ratio holds still where two
// benchmarks run seconds apart do not. Counter "ratio": tracked time / malloc time.
void BM_PairedReplace(benchmark::State& State) {
  using Clock_t = std::chrono::steady_clock;
  constexpr std::size_t kTurn = 512;
  const std::size_t uLive = static_cast<std::size_t>(State.range(0));
  const Pattern_t Pattern(uLive);
  LiveSet_t<Malloc_t> Plain(Pattern, uLive);
  LiveSet_t<Tracked_t> Tracked(Pattern, uLive);
  Clock_t::duration tPlain{}, tTracked{};
  for (auto _ : State) {
    const Clock_t::time_point t0 = Clock_t::now();
    Plain.Replace(Pattern, kTurn);
    const Clock_t::time_point t1 = Clock_t::now();
    Tracked.Replace(Pattern, kTurn);
    tTracked += Clock_t::now() - t1;
    tPlain += t1 - t0;
  }
  State.counters["ratio"] = std::chrono::duration<double>(tTracked).count() /
                            std::chrono::duration<double>(tPlain).count();
  State.SetItemsProcessed(State.iterations() * 2 * kTurn);
}

void LiveCounts(benchmark::internal::Benchmark* pBench) {
  for (int n : {1000, 10000, 100000, 1000000}) pBench->Arg(n);
}
BENCHMARK_TEMPLATE(BM_ReplacePair, Malloc_t)->Apply(LiveCounts);
BENCHMARK_TEMPLATE(BM_ReplacePair, Tracked_t)->Apply(LiveCounts);
BENCHMARK(BM_PairedReplace)->Apply(LiveCounts);

// Bytes that glibc hands out (heap and mapped) for uCount blocks of the pattern's sizes, beyond
// what it handed out before.
std::size_t HeapInUse() {
  const struct mallinfo2 Info = mallinfo2();
  return Info.uordblks + Info.hblkhd;
}
template <class Heap_t>
double HeapBytesPerBlock(std::size_t uCount) {
  const Pattern_t Pattern(uCount);
  std::vector<void*> vpBlocks(uCount);
  const std::size_t uBefore = HeapInUse();
  for (std::size_t u = 0; u < uCount; ++u) vpBlocks[u] = Heap_t::Alloc(Pattern.vuSize[u % kTable]);
  const std::size_t uAfter = HeapInUse();
  for (void* p : vpBlocks) Heap_t::Free(p);
  return static_cast<double>(uAfter - uBefore) / static_cast<double>(uCount);
}

// The malloc/free workload alone, timed inside the process (run under heaptrack or not).
double WorkloadNsPerPair(std::size_t uLive, std::size_t uPairs) {
  const Pattern_t Pattern(uLive);
  std::vector<void*> vpBlocks(uLive);
  for (std::size_t u = 0; u < uLive; ++u) vpBlocks[u] = std::malloc(Pattern.vuSize[u % kTable]);
  const auto tStart = std::chrono::steady_clock::now();
  for (std::size_t u = 0; u < uPairs; ++u) {
    const std::size_t uAt = u & (kTable - 1);
    void*& rpBlock = vpBlocks[Pattern.vuSlot[uAt]];
    std::free(rpBlock);
    rpBlock = std::malloc(Pattern.vuSize[uAt]);
    benchmark::DoNotOptimize(rpBlock);
  }
  const auto tEnd = std::chrono::steady_clock::now();
  for (void* p : vpBlocks) std::free(p);
  return std::chrono::duration<double, std::nano>(tEnd - tStart).count() / static_cast<double>(uPairs);
}

// Runs this program's workload mode, optionally under heaptrack, and reads its ns per pair.
double RunWorkload(const char* pszSelf, bool bHeaptrack) {
  std::string strCmd;
  if (bHeaptrack) strCmd = "heaptrack -o /tmp/zt_memmgr_bench_heaptrack ";
  strCmd += std::string("'") + pszSelf + "' --workload 2>/dev/null";
  std::FILE* pPipe = ::popen(strCmd.c_str(), "r");
  if (!pPipe) return -1;
  double dNs = -1;
  char szLine[256];
  while (std::fgets(szLine, sizeof szLine, pPipe)) std::sscanf(szLine, "workload ns/pair %lf", &dNs);
  ::pclose(pPipe);
  std::system("rm -f /tmp/zt_memmgr_bench_heaptrack*");
  return dNs;
}


}  // namespace

int main(int argc, char** argv) {
  // Google Benchmark keeps blocks of its own until the process ends: the exit report lists them,
  // but the program ends normally.
  zt::sys::SetMemTrapHook([](int) {});
  zt::sys::SetModuleName("bench");
  if (argc == 2 && std::strcmp(argv[1], "--workload") == 0) {
    std::printf("workload ns/pair %.2f\n", WorkloadNsPerPair(100000, 20000000));
    return 0;
  }
  if (!zt::bench::Init(&argc, argv, "ztmemmgr_bench")) return 1;
  for (int n : {1000, 10000, 100000, 1000000}) {
    const std::string strN = "/" + std::to_string(n);
    zt::bench::AddCounter(std::to_string(n) + " live: tracked pair time / malloc+free",
                          "BM_PairedReplace" + strN, "ratio", zt::bench::AtMost(4));
    zt::bench::AddRatio(std::to_string(n) + " live: tracked pair time / malloc+free, apart",
                        "BM_ReplacePair<Tracked_t>" + strN, "BM_ReplacePair<Malloc_t>" + strN);
  }
  // Measured first, while the tracker's node pool and index are still small.
  const double dMalloc = HeapBytesPerBlock<Malloc_t>(100000);
  const double dTracked = HeapBytesPerBlock<Tracked_t>(100000);
  zt::bench::AddFigure("heap bytes per block (8-64 B, 10^5 blocks), malloc", {dMalloc});
  zt::bench::AddFigure("heap bytes per block, tracking beyond malloc's", {dTracked - dMalloc},
                       zt::bench::AtMost(64));
  if (std::system("command -v heaptrack >/dev/null 2>&1") == 0) {
    std::vector<double> vdRatio;
    for (int i = 0; i < (zt::bench::IsQuick() ? 1 : 3); ++i)
      vdRatio.push_back(RunWorkload(argv[0], true) / RunWorkload(argv[0], false));
    zt::bench::AddFigure("heaptrack time / plain, malloc+free workload (10^5 live)", vdRatio);
  } else {
    std::printf("heaptrack not installed: no reference run\n");
  }
  zt::bench::SetQuickFilter("/(1000|100000)$");
  return zt::bench::RunAndReport();
}
