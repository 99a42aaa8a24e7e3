// A console reporter that also keeps each benchmark's time per iteration, so that a program can
// print its side-by-side ratios after the run.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace zt::bench {

class RatioReporter_t : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& vRuns) override {
    // CPU time, which holds up better than wall time on a machine that other jobs share; with
    // --benchmark_repetitions=N the median of the repetitions.
    for (const Run& R : vRuns) {
      if (R.error_occurred) continue;
      const std::string strName = R.run_name.function_name + R.run_name.args;
      if (R.run_type == Run::RT_Iteration && !m_mMedians.count(strName)) {
        m_mTimes[strName] = R.GetAdjustedCPUTime();
      } else if (R.run_type == Run::RT_Aggregate && R.aggregate_name == "median") {
        m_mMedians[strName] = true;
        m_mTimes[strName] = R.GetAdjustedCPUTime();
      }
    }
    ConsoleReporter::ReportRuns(vRuns);
  }

  // Time of pszPeer divided by time of pszOurs: how many times faster ours is (> 1 is faster).
  // Prints one summary line; returns 0 when either benchmark did not run.
  double PrintSpeedup(const std::string& strOurs, const std::string& strPeer,
                      const char* pszGoal = nullptr) const {
    const auto itOurs = m_mTimes.find(strOurs);
    const auto itPeer = m_mTimes.find(strPeer);
    if (itOurs == m_mTimes.end() || itPeer == m_mTimes.end() || itOurs->second <= 0) return 0;
    const double dRatio = itPeer->second / itOurs->second;
    std::printf("%-52s vs %-44s speed %6.2fx  (time %6.3fx)%s%s\n", strOurs.c_str(),
                strPeer.c_str(), dRatio, 1.0 / dRatio, pszGoal ? "  goal: " : "",
                pszGoal ? pszGoal : "");
    return dRatio;
  }

 private:
  std::map<std::string, double> m_mTimes;
  std::map<std::string, bool> m_mMedians;  // names whose time is a median already
};

}  // namespace zt::bench
