// Cost of a tracked new/delete pair against glibc's malloc/free, with 10^3 to 10^6 blocks alive and
// blocks released in random order; the memory the tracking takes per block; and, as a reference,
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
#include <map>
#include <random>
#include <string>
#include <vector>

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

template <class Heap_t>
void BM_ReplacePair(benchmark::State& State) {
  const std::size_t uLive = static_cast<std::size_t>(State.range(0));
  const Pattern_t Pattern(uLive);
  std::vector<void*> vpBlocks(uLive);
  for (std::size_t u = 0; u < uLive; ++u) vpBlocks[u] = Heap_t::Alloc(Pattern.vuSize[u % kTable]);
  std::size_t uStep = 0;
  for (auto _ : State) {
    const std::size_t uAt = uStep++ & (kTable - 1);
    void*& rpBlock = vpBlocks[Pattern.vuSlot[uAt]];
    Heap_t::Free(rpBlock);
    rpBlock = Heap_t::Alloc(Pattern.vuSize[uAt]);
    benchmark::DoNotOptimize(rpBlock);
  }
  for (void* p : vpBlocks) Heap_t::Free(p);
  State.SetItemsProcessed(State.iterations());  // one pair per iteration
}

void LiveCounts(benchmark::internal::Benchmark* pBench) {
  for (int n : {1000, 10000, 100000, 1000000}) pBench->Arg(n);
}
BENCHMARK_TEMPLATE(BM_ReplacePair, Malloc_t)->Apply(LiveCounts);
BENCHMARK_TEMPLATE(BM_ReplacePair, Tracked_t)->Apply(LiveCounts);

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

// Keeps each run's time per pair and prints the ratios at the end.
class RatioReporter_t : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& vRuns) override {
    for (const Run& R : vRuns)
      if (R.run_type == Run::RT_Iteration && !R.error_occurred)
        m_mapNs[R.benchmark_name()] = R.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(vRuns);
  }
  void Summary() const {
    std::printf("\ntracked new/delete pair against malloc/free (random release order):\n");
    for (int n : {1000, 10000, 100000, 1000000}) {
      const auto itM = m_mapNs.find("BM_ReplacePair<Malloc_t>/" + std::to_string(n));
      const auto itT = m_mapNs.find("BM_ReplacePair<Tracked_t>/" + std::to_string(n));
      if (itM == m_mapNs.end() || itT == m_mapNs.end()) continue;
      std::printf("  %8d live: malloc %7.1f ns, tracked %7.1f ns, ratio %5.2f\n", n, itM->second,
                  itT->second, itT->second / itM->second);
    }
  }

 private:
  std::map<std::string, double> m_mapNs;
};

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
  // Measured first, while the tracker's node pool and index are still small.
  const double dMalloc = HeapBytesPerBlock<Malloc_t>(100000);
  const double dTracked = HeapBytesPerBlock<Tracked_t>(100000);

  benchmark::Initialize(&argc, argv);
  RatioReporter_t Reporter;
  benchmark::RunSpecifiedBenchmarks(&Reporter);
  Reporter.Summary();
  std::printf("heap bytes per block (sizes 8-64 B, 10^5 blocks): malloc %.1f, tracked %.1f, "
              "tracking %.1f\n", dMalloc, dTracked, dTracked - dMalloc);

  if (std::system("command -v heaptrack >/dev/null 2>&1") == 0) {
    const double dPlain = RunWorkload(argv[0], false);
    const double dHeaptrack = RunWorkload(argv[0], true);
    std::printf("heaptrack on the malloc/free workload (10^5 live): plain %.1f ns, under heaptrack "
                "%.1f ns, ratio %.2f\n", dPlain, dHeaptrack, dHeaptrack / dPlain);
  } else {
    std::printf("heaptrack not installed: no reference run\n");
  }
  benchmark::Shutdown();
  return 0;
}
