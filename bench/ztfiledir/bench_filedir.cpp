// SPDX-License-Identifier: Zlib
// The tree listing and the path normalising beside what a user would pick instead:
// std::filesystem::recursive_directory_iterator and std::filesystem::path::lexically_normal.
// A summary line gives each ratio (ours / peer; below 1 means ours is faster).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/common/ztbench.h"
#include "sys/ztfiledir.h"

namespace fs = std::filesystem;

namespace {

// 1 + 8 + 64 directories (three levels of 8), 16 files in each: 1168 files.
std::string MakeTree() {
  // The process id keeps two runs at the same time out of each other's tree.
  const fs::path Top =
      fs::temp_directory_path() / ("zt_filedir_bench_" + std::to_string(::getpid()));
  // Ids are reused, so a folder left by an earlier process is cleared first; stray files would
  // change the entry count.
  fs::remove_all(Top);
  std::vector<fs::path> vDirs{Top};
  for (size_t nLevel = 0, nBegin = 0; nLevel < 2; ++nLevel) {
    // Fixed before the loop because vDirs grows inside it. The first pass expands index 0 into 8
    // folders, the second expands 1 to 8 into 64, for 73 in all.
    const size_t nEnd = vDirs.size();
    for (size_t i = nBegin; i < nEnd; ++i)
      for (int k = 0; k < 8; ++k) vDirs.push_back(vDirs[i] / ("dir" + std::to_string(k)));
    nBegin = nEnd;
  }
  for (const fs::path& Dir : vDirs) {
    fs::create_directories(Dir);
    for (int k = 0; k < 16; ++k)
      if (std::FILE* pFile = std::fopen((Dir / ("file" + std::to_string(k) + ".txt")).c_str(), "w"))
        std::fclose(pFile);
  }
  return Top.string() + "/";
}

// Built once on first use and then shared, so both listings walk the same files and main can find
// the folder to remove.
const std::string& Tree() {
  static const std::string g_strTree = MakeTree();
  return g_strTree;
}

void BM_DirList(benchmark::State& State) {
  size_t nEntries = 0;
  for (auto _ : State) {
    zt::sys::DirList_t List(Tree().c_str(), true, true, true);
    nEntries = static_cast<size_t>(List.GetNum());
    // Keeps the compiler from dropping the listing as unused work.
    benchmark::DoNotOptimize(List.GetEntry(0));
  }
  State.counters["entries"] = static_cast<double>(nEntries);
}
BENCHMARK(BM_DirList)->Unit(benchmark::kMicrosecond);

void BM_RecursiveDirectoryIterator(benchmark::State& State) {
  size_t nEntries = 0;
  for (auto _ : State) {
    // The same result: every entry as a path relative to the top, directories marked with "/".
    std::vector<std::string> vEntries;
    const fs::path Top = Tree();
    for (const fs::directory_entry& Ent : fs::recursive_directory_iterator(Top)) {
      std::string str = Ent.path().lexically_relative(Top).string();
      if (Ent.is_directory()) str += '/';
      vEntries.push_back(std::move(str));
    }
    nEntries = vEntries.size();
    benchmark::DoNotOptimize(vEntries.data());
  }
  // Should read 1240: 1168 files and 72 folders, as the iterator does not return the top itself.
  // Compare it with the other listing's counter to see that both did the same work.
  State.counters["entries"] = static_cast<double>(nEntries);
}
BENCHMARK(BM_RecursiveDirectoryIterator)->Unit(benchmark::kMicrosecond);

// Doubled slashes, a "." part and backslashes give both normalisers something to clean up.
const char* const g_pszUgly = "/home/user//projects///zt/./build\\native//bin\\";

void BM_NicePath(benchmark::State& State) {
  char szOut[128];
  for (auto _ : State) {
    zt::sys::NicePath(szOut, g_pszUgly, "file.txt");
    benchmark::DoNotOptimize(szOut);
  }
}
BENCHMARK(BM_NicePath);

void BM_LexicallyNormal(benchmark::State& State) {
  for (auto _ : State) {
    std::string str = g_pszUgly;
    // On POSIX a backslash is an ordinary character to std::filesystem, so it must become a slash
    // before the path is parsed. The conversion is timed as part of the peer's work.
    for (char& c : str)
      if (c == '\\') c = '/';
    // Gives "/home/user/projects/zt/build/native/bin/file.txt".
    std::string strOut = (fs::path(str) / "file.txt").lexically_normal().string();
    benchmark::DoNotOptimize(strOut.data());
  }
}
BENCHMARK(BM_LexicallyNormal);


}  // namespace

int main(int argc, char** argv) {
  zt::bench::AddRatio("DirList_t time / recursive_directory_iterator", "BM_DirList",
                      "BM_RecursiveDirectoryIterator");
  zt::bench::AddRatio("NicePath time / lexically_normal", "BM_NicePath", "BM_LexicallyNormal");
  // The exit code is held so that the tree can be removed before returning, also when the
  // arguments were refused.
  const int nExit = zt::bench::Main(argc, argv, "ztfiledir_bench");
  fs::remove_all(Tree());
  return nExit;
}
