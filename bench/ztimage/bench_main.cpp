// Runs every benchmark, then prints the ratios the benchmark files asked for.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bench_ratios.h"

namespace {

struct Ratio_t {
  std::string strLabel, strOther, strOurs;
};

std::vector<Ratio_t>& Ratios() {
  static std::vector<Ratio_t> s_Ratios;
  return s_Ratios;
}

// The console output as usual, and each benchmark's real time per iteration, in seconds: the
// median when repetitions give one, else the last run.
class Collector_t : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& Runs) override {
    for (const Run& R : Runs) {
      if (R.error_occurred) continue;
      const bool bMedian = R.run_type == Run::RT_Aggregate && R.aggregate_name == "median";
      const std::string strName = R.run_name.str();
      if (!bMedian && (R.run_type != Run::RT_Iteration || m_Medians.count(strName))) continue;
      if (bMedian) m_Medians.insert(strName);
      m_Seconds[strName] = R.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(R.time_unit);
    }
    ConsoleReporter::ReportRuns(Runs);
  }
  std::map<std::string, double> m_Seconds;

 private:
  std::set<std::string> m_Medians;
};

}  // namespace

void zt::bench::AddRatio(const std::string& strLabel, const std::string& strOther,
                         const std::string& strOurs) {
  Ratios().push_back({strLabel, strOther, strOurs});
}

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Collector_t Collector;
  benchmark::RunSpecifiedBenchmarks(&Collector);
  std::printf("\nratios (time of the other / time of ours):\n");
  for (const Ratio_t& R : Ratios()) {
    auto Other = Collector.m_Seconds.find(R.strOther), Ours = Collector.m_Seconds.find(R.strOurs);
    if (Other == Collector.m_Seconds.end() || Ours == Collector.m_Seconds.end()) continue;
    std::printf("  %-44s %6.2f\n", R.strLabel.c_str(), Other->second / Ours->second);
  }
  benchmark::Shutdown();
  return 0;
}
