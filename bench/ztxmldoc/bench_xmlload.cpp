// Loading documents that stress the parser: one element with 1,000 to 100,000 attributes, and
// elements nested to the deepest level a document may have, by XmlDoc_t (TinyXML underneath)
// beside pugixml's load_string. The attribute runs show the duplicate check in constant time
// per attribute: time grows with N, not N^2.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <pugixml.hpp>

#include "bench/common/ztbench.h"
#include "ut/ztxmldoc.h"

namespace {

// Builds the documents in memory before anything is timed, registers one loader per library for
// each and then pairs the two results by benchmark name. Name() links the two steps, so
// registration and ratio must pass it the same arguments. A timed pass covers construction and
// destruction of the document, and a failed parse aborts the program instead of leaving a
// misleading time.
std::string ManyAttrs(int nAttrs) {
  std::string str = "<r";
  for (int i = 0; i < nAttrs; ++i) {
    // Each name is distinct, as in a0="0" a1="1", so the duplicate check finds no match and the
    // whole element is parsed.
    str += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
  }
  return str + "/>";
}

std::string Nested(int nDepth) {
  std::string str;
  // All opening tags come before all closing ones, so the elements nest rather than follow each
  // other; 256 levels take 256 * 7 = 1792 bytes.
  for (int i = 0; i < nDepth; ++i) str += "<e>";
  for (int i = 0; i < nDepth; ++i) str += "</e>";
  return str;
}

void Ours(benchmark::State& State, const std::string& strXml) {
  for (auto _ : State) {
    zt::ut::XmlDoc_t Doc(strXml.c_str(), true);
    if (!Doc.IsValid()) std::abort();
  }
  State.SetBytesProcessed(State.iterations() * static_cast<int64_t>(strXml.size()));
}

void Pugi(benchmark::State& State, const std::string& strXml) {
  for (auto _ : State) {
    pugi::xml_document Doc;
    if (!Doc.load_string(strXml.c_str())) std::abort();
  }
  State.SetBytesProcessed(State.iterations() * static_cast<int64_t>(strXml.size()));
}

std::string Name(const char* pszWho, const char* pszWhat, int n) {
  char szName[96];
  std::snprintf(szName, sizeof szName, "Load/%s/%s=%d", pszWho, pszWhat, n);
  return szName;
}

}  // namespace

int main(int argc, char** argv) {
  struct Run_t {
    const char* pszWhat;
    int n;
    std::string strXml;
  };
  // Static because the registered lambdas keep pointers to these strings and run later, inside
  // Main.
  static Run_t aRuns[] = {
      {"attrs", 1000, ManyAttrs(1000)},
      {"attrs", 10000, ManyAttrs(10000)},
      {"attrs", 100000, ManyAttrs(100000)},
      {"depth", 256, Nested(256)},
  };
  for (const Run_t& R : aRuns) {
    const std::string* pXml = &R.strXml;
    benchmark::RegisterBenchmark(Name("XmlDoc_t", R.pszWhat, R.n).c_str(),
                                 [=](benchmark::State& S) { Ours(S, *pXml); })
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(Name("pugixml", R.pszWhat, R.n).c_str(),
                                 [=](benchmark::State& S) { Pugi(S, *pXml); })
        ->Unit(benchmark::kMicrosecond);
  }

  for (const Run_t& R : aRuns) {
    zt::bench::AddRatio(std::string("load ") + R.pszWhat + "=" + std::to_string(R.n) +
                            ": pugixml / XmlDoc_t",
                        Name("pugixml", R.pszWhat, R.n), Name("XmlDoc_t", R.pszWhat, R.n));
  }
  // The $ keeps attrs=1000 from also matching attrs=10000 and attrs=100000.
  zt::bench::SetQuickFilter("attrs=1000$|depth=");
  return zt::bench::Main(argc, argv, "ztxmlload_bench");
}
