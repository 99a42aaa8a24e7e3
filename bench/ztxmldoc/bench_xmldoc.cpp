// SPDX-License-Identifier: Zlib
// XmlDoc_t::GetStr / GetInt beside a raw TinyXML TiXmlHandle chain to the same element (the floor:
// the query walk of XmlDoc_t is that chain plus the parsing of the path) and beside pugixml's
// select_node with the equivalent XPath, on documents of 10, 1,000 and 10,000 "file" elements,
// with the branch index first, middle, last and out of range.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <pugixml.hpp>
#include <tinyxml.h>

#include "bench/common/ztbench.h"
#include "ut/ztstrut.h"
#include "ut/ztxmldoc.h"

// Every heap allocation of the program, counted so that a query's allocations show in the figures.
std::size_t g_uAllocs = 0;

void* operator new(std::size_t uSize) {
  ++g_uAllocs;
  if (void* p = std::malloc(uSize ? uSize : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Heap allocations per iteration of the measured loop, as a counter of the benchmark.
struct AllocCount_t {
  benchmark::State& State;
  std::size_t uStart = g_uAllocs;
  ~AllocCount_t() {
    State.counters["allocs"] = benchmark::Counter(
        static_cast<double>(g_uAllocs - uStart), benchmark::Counter::kAvgIterations);
  }
};

std::string MakeDoc(int nFiles) {
  std::string str = "<?xml version=\"1.0\"?>\n<folder name=\"bench\">\n";
  for (int i = 0; i < nFiles; ++i) {
    str += "  <file name=\"file" + std::to_string(i) + ".txt\" size=\"" + std::to_string(i * 10) +
           "\">text " + std::to_string(i) + "</file>\n";
  }
  return str + "</folder>\n";
}

struct Docs_t {
  std::unique_ptr<zt::ut::XmlDoc_t> ptrOurs;
  TiXmlDocument TiDoc;
  pugi::xml_document PugiDoc;
};

Docs_t& GetDocs(int nFiles) {
  static std::map<int, std::unique_ptr<Docs_t>> s_mDocs;
  std::unique_ptr<Docs_t>& ptrDocs = s_mDocs[nFiles];
  if (!ptrDocs) {
    const std::string strXml = MakeDoc(nFiles);
    ptrDocs = std::make_unique<Docs_t>();
    ptrDocs->ptrOurs = std::make_unique<zt::ut::XmlDoc_t>(strXml.c_str(), true);
    ptrDocs->TiDoc.Parse(strXml.c_str());
    ptrDocs->PugiDoc.load_string(strXml.c_str());
    if (!ptrDocs->ptrOurs->IsValid() || ptrDocs->TiDoc.Error()) std::abort();
  }
  return *ptrDocs;
}

struct Variant_t {
  const char* pszName;
  bool bInt;  // GetInt of @size, else GetStr of @name
};

void Ours(benchmark::State& State, int nFiles, int nIdx, bool bInt) {
  const zt::ut::XmlDoc_t& Doc = *GetDocs(nFiles).ptrOurs;
  const std::string strQuery =
      "folder/file^" + std::to_string(nIdx) + (bInt ? "/@size" : "/@name");
  Doc.IsValid();  // the first query of the run may set things up; steady state is measured
  const AllocCount_t Count{State};
  for (auto _ : State) {
    if (bInt) {
      int nVal = 0;
      benchmark::DoNotOptimize(Doc.GetInt(strQuery.c_str(), nVal));
      benchmark::DoNotOptimize(nVal);
    } else {
      const char* pszVal = nullptr;
      benchmark::DoNotOptimize(Doc.GetStr(strQuery.c_str(), pszVal));
      benchmark::DoNotOptimize(pszVal);
    }
  }
}

// The tokenizer alone on the same query: the share of a query's fixed cost that splitting the path
// into copied segments takes, which no walk can save.
void TokensOnly(benchmark::State& State, int nIdx, bool bInt) {
  const std::string strQuery =
      "folder/file^" + std::to_string(nIdx) + (bInt ? "/@size" : "/@name");
  for (auto _ : State) {
    zt::ut::StrTok_t Tok(strQuery.c_str(), "/", '"');
    while (const char* psz = Tok.GetNextTok()) benchmark::DoNotOptimize(psz);
  }
}

void TiHandle(benchmark::State& State, int nFiles, int nIdx, bool bInt) {
  TiXmlDocument& TiDoc = GetDocs(nFiles).TiDoc;
  const AllocCount_t Count{State};
  for (auto _ : State) {
    const TiXmlElement* pElem =
        TiXmlHandle(&TiDoc).FirstChildElement("folder").ChildElement("file", nIdx).ToElement();
    if (bInt) {
      const char* psz = pElem ? pElem->Attribute("size") : nullptr;
      int nVal = psz ? std::atoi(psz) : 0;
      benchmark::DoNotOptimize(nVal);
    } else {
      const char* psz = pElem ? pElem->Attribute("name") : nullptr;
      benchmark::DoNotOptimize(psz);
    }
  }
}

// Following TinyXML's sibling links to the element, with no name compared and no path parsed: the
// floor of any query that walks the siblings, against which pugixml's walk is compared to show how
// far a walk alone could go.
void BareWalk(benchmark::State& State, int nFiles, int nIdx) {
  const TiXmlNode* pFolder = GetDocs(nFiles).TiDoc.FirstChildElement("folder");
  const AllocCount_t Count{State};
  for (auto _ : State) {
    const TiXmlNode* p = pFolder->FirstChild();
    for (int i = 0; p && i < nIdx; ++i) p = p->NextSibling();
    benchmark::DoNotOptimize(p);
  }
}

void PugiXPath(benchmark::State& State, int nFiles, int nIdx, bool bInt) {
  pugi::xml_document& PugiDoc = GetDocs(nFiles).PugiDoc;
  // XPath positions count from 1.
  const std::string strXPath =
      "/folder/file[" + std::to_string(nIdx + 1) + (bInt ? "]/@size" : "]/@name");
  const AllocCount_t Count{State};
  for (auto _ : State) {
    const pugi::xpath_node Node = PugiDoc.select_node(strXPath.c_str());
    if (bInt) {
      int nVal = Node.attribute().as_int();
      benchmark::DoNotOptimize(nVal);
    } else {
      const char* psz = Node.attribute() ? Node.attribute().value() : nullptr;
      benchmark::DoNotOptimize(psz);
    }
  }
}

std::string Name(const char* pszWho, const char* pszOp, int nFiles, const char* pszAt, int nIdx) {
  char szName[96];
  std::snprintf(szName, sizeof szName, "%s/%s/n=%d/%s=%d", pszOp, pszWho, nFiles, pszAt, nIdx);
  return szName;
}

}  // namespace

int main(int argc, char** argv) {
  struct Run_t {
    int nFiles;
    const char* pszAt;
    int nIdx;
  };
  std::vector<Run_t> vRuns;
  for (int nFiles : {10, 1000, 10000}) {
    vRuns.push_back({nFiles, "first", 0});
    vRuns.push_back({nFiles, "middle", nFiles / 2});
    vRuns.push_back({nFiles, "last", nFiles - 1});
    vRuns.push_back({nFiles, "out", nFiles});
  }
  const Variant_t aVariants[] = {{"GetStr", false}, {"GetInt", true}};
  for (const Variant_t& V : aVariants) {
    for (const Run_t& R : vRuns) {
      const int nFiles = R.nFiles, nIdx = R.nIdx;
      const bool bInt = V.bInt;
      benchmark::RegisterBenchmark(Name("XmlDoc_t", V.pszName, nFiles, R.pszAt, nIdx).c_str(),
                                   [=](benchmark::State& S) { Ours(S, nFiles, nIdx, bInt); });
      benchmark::RegisterBenchmark(Name("TiXmlHandle", V.pszName, nFiles, R.pszAt, nIdx).c_str(),
                                   [=](benchmark::State& S) { TiHandle(S, nFiles, nIdx, bInt); });
      benchmark::RegisterBenchmark(Name("pugixml", V.pszName, nFiles, R.pszAt, nIdx).c_str(),
                                   [=](benchmark::State& S) { PugiXPath(S, nFiles, nIdx, bInt); });
      benchmark::RegisterBenchmark(Name("bare walk", V.pszName, nFiles, R.pszAt, nIdx).c_str(),
                                   [=](benchmark::State& S) { BareWalk(S, nFiles, nIdx); });
      if (nFiles == 10)
        benchmark::RegisterBenchmark(Name("StrTok_t", V.pszName, nFiles, R.pszAt, nIdx).c_str(),
                                     [=](benchmark::State& S) { TokensOnly(S, nIdx, bInt); });
    }
  }

  // Against the bare TiXmlHandle chain (the floor: XmlDoc_t does the same walk plus its path
  // parsing) the time of XmlDoc_t; against pugixml's XPath how many times faster XmlDoc_t is.
  for (const Variant_t& V : aVariants) {
    for (const Run_t& R : vRuns) {
      const std::string strOurs = Name("XmlDoc_t", V.pszName, R.nFiles, R.pszAt, R.nIdx);
      const std::string strCase = std::string(V.pszName) + " " + std::to_string(R.nFiles) + " " + R.pszAt;
      const bool bMiddle = R.nIdx == R.nFiles / 2;
      const zt::bench::Goal_t Floor = !bMiddle            ? zt::bench::Goal_t{}
                                      : R.nFiles == 10    ? zt::bench::AtMost(1.3)
                                      : R.nFiles == 1000  ? zt::bench::AtMost(1.05)
                                                          : zt::bench::Goal_t{};
      zt::bench::AddRatio(strCase + ": XmlDoc_t time / TiXmlHandle", strOurs,
                          Name("TiXmlHandle", V.pszName, R.nFiles, R.pszAt, R.nIdx), Floor);
      if (R.nFiles == 10) {
        zt::bench::AddRatio(strCase + ": path tokenizer alone / TiXmlHandle",
                            Name("StrTok_t", V.pszName, R.nFiles, R.pszAt, R.nIdx),
                            Name("TiXmlHandle", V.pszName, R.nFiles, R.pszAt, R.nIdx));
        zt::bench::AddRatio(strCase + ": pugixml / path tokenizer alone (the most a query could reach)",
                            Name("pugixml", V.pszName, R.nFiles, R.pszAt, R.nIdx),
                            Name("StrTok_t", V.pszName, R.nFiles, R.pszAt, R.nIdx));
      }
      zt::bench::AddRatio(strCase + ": pugixml / XmlDoc_t",
                          Name("pugixml", V.pszName, R.nFiles, R.pszAt, R.nIdx), strOurs,
                          zt::bench::AtLeast(5));
      if (R.nFiles > 10)
        zt::bench::AddRatio(strCase + ": pugixml / bare sibling walk (the most a walk could reach)",
                            Name("pugixml", V.pszName, R.nFiles, R.pszAt, R.nIdx),
                            Name("bare walk", V.pszName, R.nFiles, R.pszAt, R.nIdx));
    }
  }
  for (const Variant_t& V : aVariants)
    zt::bench::AddCounter(std::string(V.pszName) + " 10 middle: XmlDoc_t heap allocations per query",
                          Name("XmlDoc_t", V.pszName, 10, "middle", 5), "allocs", zt::bench::AtMost(0));
  zt::bench::SetQuickFilter("/n=10/");
  return zt::bench::Main(argc, argv, "ztxmldoc_bench");
}
