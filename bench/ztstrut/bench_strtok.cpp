// SPDX-License-Identifier: Zlib
// StrTok_t beside strtok_r (which writes into its input, so each pass restores a copy first) and
// a std::string_view split with find_first_of, on 1 MiB of 8-byte tokens, 10 % of them quoted.
// The peers know no quotes: they split a quoted token at its blank, which is less work.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "bench/common/ztbench.h"
#include "ut/ztstrut.h"

namespace {

// The text is built on the first call and then shared, so all three benchmarks split the same
// bytes. The fixed seed makes them the same in each run too.
const std::string& Text() {
  static const std::string strText = [] {
    std::string str;
    unsigned uSeed = 12345;
    auto Letter = [&uSeed] {
      uSeed = uSeed * 1103515245u + 12345u;
      // The low bits of such a generator repeat after short periods, so the letter comes from bit
      // 16 upwards.
      return static_cast<char>('a' + (uSeed >> 16) % 26);
    };
    // The size is tested only before a token is added. Ten tokens take 9 * 9 + 11 = 92 bytes, and
    // the text ends at 1048578 bytes, 2 past 1 MiB.
    for (int n = 0; str.size() < (1u << 20); ++n) {
      if (n % 10 == 9) {
        str += '"';
        for (int i = 0; i < 8; ++i) str += i == 4 ? ' ' : Letter();
        str += '"';
      } else {
        for (int i = 0; i < 8; ++i) str += Letter();
      }
      str += ' ';
    }
    return str;
  }();
  return strText;
}

void StrTok(benchmark::State& State) {
  const std::string& strText = Text();
  for (auto _ : State) {
    zt::ut::StrTok_t Tok(strText.c_str(), " ", '"');
    std::size_t uSum = 0;
    while (const char* pszTok = Tok.GetNextTok()) uSum += static_cast<unsigned char>(pszTok[0]);
    benchmark::DoNotOptimize(uSum);
  }
  State.SetBytesProcessed(static_cast<int64_t>(State.iterations() * strText.size()));
}

void StrtokR(benchmark::State& State) {
  const std::string& strText = Text();
  std::vector<char> vBuf(strText.size() + 1);
  for (auto _ : State) {
    // strtok_r overwrites the blank after each token with a zero byte, so without this copy the
    // second pass would stop after one token. The copy includes the terminator and is part of the
    // measured time.
    std::memcpy(vBuf.data(), strText.c_str(), strText.size() + 1);
    char* pSave = nullptr;
    std::size_t uSum = 0;
    for (char* pszTok = strtok_r(vBuf.data(), " ", &pSave); pszTok;
         pszTok = strtok_r(nullptr, " ", &pSave)) {
      uSum += static_cast<unsigned char>(pszTok[0]);
    }
    benchmark::DoNotOptimize(uSum);
  }
  State.SetBytesProcessed(static_cast<int64_t>(State.iterations() * strText.size()));
}

void StringViewSplit(benchmark::State& State) {
  const std::string_view svText = Text();
  for (auto _ : State) {
    std::size_t uSum = 0;
    std::size_t uPos = svText.find_first_not_of(' ');
    while (uPos != std::string_view::npos) {
      const std::size_t uEnd = svText.find_first_of(' ', uPos);
      // When no blank follows, uEnd is npos and substr cuts the oversized count at the end of the
      // text. The token is never empty, since uPos is at a non-blank, so svTok[0] is valid.
      const std::string_view svTok = svText.substr(uPos, uEnd - uPos);
      uSum += static_cast<unsigned char>(svTok[0]);
      if (uEnd == std::string_view::npos) break;
      uPos = svText.find_first_not_of(' ', uEnd);
    }
    benchmark::DoNotOptimize(uSum);
  }
  State.SetBytesProcessed(static_cast<int64_t>(State.iterations() * svText.size()));
}

}  // namespace

BENCHMARK(StrTok)->Name("StrTok_t/1MiB");
BENCHMARK(StrtokR)->Name("strtok_r+restore/1MiB");
BENCHMARK(StringViewSplit)->Name("string_view_find_first_of/1MiB");

int main(int argc, char** argv) {
  // The benchmark names here repeat those registered above, so change both together. At a ratio of
  // 0.8, StrTok_t takes 1.25 times as long as its peer.
  zt::bench::AddRatio("StrTok_t speed: strtok_r+restore / StrTok_t", "strtok_r+restore/1MiB",
                      "StrTok_t/1MiB", zt::bench::AtLeast(0.8));
  zt::bench::AddRatio("StrTok_t speed: string_view split / StrTok_t",
                      "string_view_find_first_of/1MiB", "StrTok_t/1MiB");
  return zt::bench::Main(argc, argv, "ztstrut_bench");
}
