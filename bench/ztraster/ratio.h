// Side-by-side runs: benchmarks named "<case>/<implementation>" run one after another, and after
// the run a summary prints, for every case, each implementation's time divided by zt's (above 1:
// zt is faster; for the "limit" entry, how close zt comes to it). With --benchmark_repetitions
// the fastest repetition of each counts.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zt::bench {

class RatioReporter_t : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& vRuns) override {
    for (const Run& R : vRuns) {
      if (R.run_type != Run::RT_Iteration || R.error_occurred) continue;
      const std::string strName = R.benchmark_name();
      const std::size_t n = strName.rfind('/');
      const std::string strCase = strName.substr(0, n), strImpl = strName.substr(n + 1);
      if (!m_mTimes.count(strCase)) m_vCases.push_back(strCase);
      // With repetitions the fastest run counts: the machine may be shared.
      auto& v = m_mTimes[strCase];
      const double d = R.GetAdjustedRealTime();
      bool bSeen = false;
      for (auto& [strI, dT] : v)
        if (strI == strImpl) {
          bSeen = true;
          if (d < dT) dT = d;
        }
      if (!bSeen) v.push_back({strImpl, d});
    }
    ConsoleReporter::ReportRuns(vRuns);
  }

  // Prints the ratios; pszGoals says what they are measured against.
  void PrintSummary(const char* pszTitle, const char* pszGoals) const {
    std::printf("\n==== %s: time of each implementation / time of zt (above 1: zt faster)\n", pszTitle);
    std::printf("%s\n", pszGoals);
    for (const std::string& strCase : m_vCases) {
      const auto& v = m_mTimes.at(strCase);
      double dZt = 0;
      for (const auto& [strImpl, d] : v)
        if (strImpl == "zt") dZt = d;
      std::printf("%-44s zt %10.1f ns", strCase.c_str(), dZt);
      for (const auto& [strImpl, d] : v)
        if (strImpl != "zt" && dZt > 0) std::printf("  %s %6.2f", strImpl.c_str(), d / dZt);
      std::printf("\n");
    }
  }

 private:
  std::vector<std::string> m_vCases;
  std::map<std::string, std::vector<std::pair<std::string, double>>> m_mTimes;
};

// Runs the registered benchmarks with a short default minimum time (many cases run side by
// side) and prints the summary.
inline int RunWithRatios(int argc, char** argv, const char* pszTitle, const char* pszGoals) {
  std::vector<char*> vArgs(argv, argv + argc);
  std::string strMinTime = "--benchmark_min_time=0.05";
  bool bHasMinTime = false;
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]).rfind("--benchmark_min_time", 0) == 0) bHasMinTime = true;
  if (!bHasMinTime) vArgs.insert(vArgs.begin() + 1, strMinTime.data());
  int nArgs = static_cast<int>(vArgs.size());
  benchmark::Initialize(&nArgs, vArgs.data());
  RatioReporter_t Reporter;
  benchmark::RunSpecifiedBenchmarks(&Reporter);
  Reporter.PrintSummary(pszTitle, pszGoals);
  benchmark::Shutdown();
  return 0;
}

}  // namespace zt::bench
