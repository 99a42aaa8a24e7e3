// zt's log beside spdlog on the same messages of 20, 60 and 200 bytes:
//   File:   Log_t(LOG_FILE) against spdlog's basic file sink with flush_on(trace); both flush
//           (one write to the system) after every line and never sync to disk.
//   Memory: Printf into the history (limit 1024) against spdlog with a null sink.
// Both sides format the message through a string argument ("%s" / "{}"); the memory case is
// also measured with a number beside it ("%s %d" / "{} {}"). The summary prints the ratios.
#include <benchmark/benchmark.h>
#include <spdlog/logger.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/null_sink.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "sys/ztlog.h"

namespace {

const char* const g_pszZtFile = "ztlog_bench_zt.log";
const char* const g_pszSpdFile = "ztlog_bench_spdlog.log";

std::string Message(int nLen) {
  std::string str = "o.BEN ";
  while (static_cast<int>(str.size()) < nLen) str += static_cast<char>('a' + str.size() % 26);
  return str;
}

void ZtFile(benchmark::State& State) {
  const std::string strMsg = Message(static_cast<int>(State.range(0)));
  {
    zt::sys::Log_t Log(zt::sys::LOG_FILE, 0, g_pszZtFile);
    for (auto _ : State) Log.Printf("%s", strMsg.c_str());
  }
  State.SetItemsProcessed(State.iterations());
  std::remove(g_pszZtFile);
}

void SpdFile(benchmark::State& State) {
  const std::string strMsg = Message(static_cast<int>(State.range(0)));
  {
    spdlog::logger Log("bench", std::make_shared<spdlog::sinks::basic_file_sink_st>(g_pszSpdFile, true));
    Log.set_pattern("[%H:%M:%S.%e] %v");  // a stamp like zt's
    Log.flush_on(spdlog::level::trace);
    for (auto _ : State) Log.info("{}", strMsg.c_str());
  }
  State.SetItemsProcessed(State.iterations());
  std::remove(g_pszSpdFile);
}

void ZtMemory(benchmark::State& State) {
  const std::string strMsg = Message(static_cast<int>(State.range(0)));
  zt::sys::Log_t Log(zt::sys::LOG_HISTORY, 1024, nullptr);
  for (auto _ : State) Log.Printf("%s", strMsg.c_str());
  State.SetItemsProcessed(State.iterations());
}

void SpdNull(benchmark::State& State) {
  const std::string strMsg = Message(static_cast<int>(State.range(0)));
  spdlog::logger Log("bench", std::make_shared<spdlog::sinks::null_sink_st>());
  for (auto _ : State) Log.info("{}", strMsg.c_str());
  State.SetItemsProcessed(State.iterations());
}

// With a conversion beside the text: zt's Printf goes through vsnprintf, spdlog through fmt.
void ZtMemoryFmt(benchmark::State& State) {
  const std::string strMsg = Message(static_cast<int>(State.range(0)) - 8);
  zt::sys::Log_t Log(zt::sys::LOG_HISTORY, 1024, nullptr);
  int n = 1000000;
  for (auto _ : State) Log.Printf("%s %d", strMsg.c_str(), ++n);
  State.SetItemsProcessed(State.iterations());
}

void SpdNullFmt(benchmark::State& State) {
  const std::string strMsg = Message(static_cast<int>(State.range(0)) - 8);
  spdlog::logger Log("bench", std::make_shared<spdlog::sinks::null_sink_st>());
  int n = 1000000;
  for (auto _ : State) Log.info("{} {}", strMsg.c_str(), ++n);
  State.SetItemsProcessed(State.iterations());
}

BENCHMARK(ZtFile)->Arg(20)->Arg(60)->Arg(200);
BENCHMARK(SpdFile)->Arg(20)->Arg(60)->Arg(200);
BENCHMARK(ZtMemory)->Arg(20)->Arg(60)->Arg(200);
BENCHMARK(SpdNull)->Arg(20)->Arg(60)->Arg(200);
BENCHMARK(ZtMemoryFmt)->Arg(20)->Arg(60)->Arg(200);
BENCHMARK(SpdNullFmt)->Arg(20)->Arg(60)->Arg(200);

// Keeps each run's time per line, by benchmark name, for the summary.
class Reporter_t : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& vRuns) override {
    for (const Run& R : vRuns)
      if (R.run_type == Run::RT_Iteration && !R.error_occurred)
        m_mNs[R.benchmark_name()] = R.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(vRuns);
  }
  // Time per line of a (zt) to b (peer) for one message length; 0 when either did not run.
  double Ratio(const char* pszA, const char* pszB, int nLen) const {
    const auto itA = m_mNs.find(std::string(pszA) + "/" + std::to_string(nLen));
    const auto itB = m_mNs.find(std::string(pszB) + "/" + std::to_string(nLen));
    return itA == m_mNs.end() || itB == m_mNs.end() || itA->second <= 0 ? 0
                                                                         : itB->second / itA->second;
  }

 private:
  std::map<std::string, double> m_mNs;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Reporter_t Reporter;
  benchmark::RunSpecifiedBenchmarks(&Reporter);
  std::printf("\n%-6s %-28s %-28s %-28s\n", "bytes", "file: zt lines/s / spdlog's",
              "memory: zt time / spdlog's", "memory, \"%s %d\": same");
  for (int nLen : {20, 60, 200}) {
    std::printf("%-6d %-28.2f %-28.2f %-28.2f\n", nLen, Reporter.Ratio("ZtFile", "SpdFile", nLen),
                Reporter.Ratio("SpdNull", "ZtMemory", nLen),
                Reporter.Ratio("SpdNullFmt", "ZtMemoryFmt", nLen));
  }
  std::printf("goals: file >= 0.95, memory <= 1.5\n");
  benchmark::Shutdown();
  return 0;
}
