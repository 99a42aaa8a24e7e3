// SPDX-License-Identifier: Zlib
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
#include <memory>
#include <string>

#include "bench/common/ztbench.h"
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


}  // namespace

int main(int argc, char** argv) {
  for (int nLen : {20, 60, 200}) {
    const std::string strLen = "/" + std::to_string(nLen);
    // Lines per second of zt to spdlog's, both to a file flushed after every line.
    zt::bench::AddRatio(std::to_string(nLen) + " B, file: spdlog time / zt time", "SpdFile" + strLen,
                        "ZtFile" + strLen, zt::bench::AtLeast(0.95));
    // In memory only, against spdlog's null sink: zt's time per line to spdlog's.
    zt::bench::AddRatio(std::to_string(nLen) + " B, memory: zt time / spdlog null sink",
                        "ZtMemory" + strLen, "SpdNull" + strLen, zt::bench::AtMost(1.5));
    zt::bench::AddRatio(std::to_string(nLen) + " B, memory, \"%s %d\": zt time / spdlog's",
                        "ZtMemoryFmt" + strLen, "SpdNullFmt" + strLen);
  }
  zt::bench::SetQuickFilter("/60$");
  return zt::bench::Main(argc, argv, "ztlog_bench");
}
