// The shared benchmark reporter: see ztbench.h.
#include "bench/common/ztbench.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <set>

#include <stdio.h>
#include <unistd.h>

namespace zt::bench {
namespace {

// Turns Google Benchmark runs into summary lines with a minimum, median and maximum, sets them
// against goals, and writes them to the console and a JSON file. The registration calls and Init
// fill one shared state; RunAndReport reads it once the reporter has gathered the repetitions by
// benchmark name. Ratios, counters and figures pass through one step that prints a row and keeps
// it for the goal tally and the JSON. Init must precede RunAndReport, because it settles the
// program name, output path and repetition count. Ratios, counters and figures must be registered
// before RunAndReport, on either side of Init.
struct Ratio_t {
  std::string strLabel, strNum, strDen;
  Goal_t Goal;
  double dScale;
};
struct Counter_t {
  std::string strLabel, strBench, strCounter;
  Goal_t Goal;
};
struct Figure_t {
  std::string strLabel;
  std::vector<double> vdValues;
  Goal_t Goal;
};
struct CaseRatios_t {
  std::string strOurs;
  CaseGoal_t fnGoal;
};

struct State_t {
  std::string strProgram, strJson, strQuickFilter;
  bool bQuick = false;
  bool bNoColour = false;
  int nRepetitions = 5;
  std::vector<Ratio_t> vRatios;
  std::vector<Counter_t> vCounters;
  std::vector<Figure_t> vFigures;
  std::vector<CaseRatios_t> vCaseRatios;
};

// A function-local static is built on first use, so static initialisers in other source files can
// register ratios before main starts, whatever order they run in.
State_t& St() {
  static State_t s_State;
  return s_State;
}

// One benchmark's repetitions, in the order they ran.
struct Samples_t {
  std::vector<double> vdNs;
  std::map<std::string, std::vector<double>> mCounters;
};

class Reporter_t : public benchmark::ConsoleReporter {
 public:
  explicit Reporter_t(OutputOptions Opts) : ConsoleReporter(Opts) {}
  // Keeps the plain runs as samples and lets the base class do the printing. Aggregates are not
  // stored, since the summary works out its own statistics from the repetitions.
  void ReportRuns(const std::vector<Run>& vRuns) override {
    bool bAggregates = false;
    for (const Run& R : vRuns) {
      if (R.run_type == Run::RT_Aggregate) {
        bAggregates = true;
        continue;
      }
      // A failed run leaves no sample, so a benchmark can end up with fewer samples than
      // repetitions, or with none and then no entry.
      if (R.error_occurred) continue;
      const std::string strKey = Key(R);
      // The map sorts by name, so the order of first appearance is kept separately; testing before
      // the insertion below puts a name in the list once.
      if (!m_mSamples.count(strKey)) m_vOrder.push_back(strKey);
      Samples_t& S = m_mSamples[strKey];
      // The adjusted time is in the benchmark's own unit. Dividing by the unit's multiplier gives
      // seconds, and 1e9 makes that nanoseconds: 2.5 us becomes 2.5 * 1e9 / 1e6 = 2500. Benchmarks
      // registered with different units can therefore be divided by each other.
      S.vdNs.push_back(R.GetAdjustedRealTime() * 1e9 /
                       benchmark::GetTimeUnitMultiplier(R.time_unit));
      for (const auto& [strName, C] : R.counters) S.mCounters[strName].push_back(C.value);
    }
    // With repetitions the console shows the medians only; the runs are kept above.
    if (St().nRepetitions <= 1) {
      // A single repetition has no median row to wait for, so the runs themselves are printed.
      ConsoleReporter::ReportRuns(vRuns);
    } else if (bAggregates) {
      std::vector<Run> vMedians;
      for (const Run& R : vRuns)
        if (R.aggregate_name == "median") vMedians.push_back(R);
      ConsoleReporter::ReportRuns(vMedians);
    }
  }

  // Returns null for a benchmark without samples, which callers take as not run. The pointer leads
  // into the map and is good as long as the reporter lives.
  const Samples_t* Find(const std::string& strName) const {
    const auto It = m_mSamples.find(strName);
    return It == m_mSamples.end() ? nullptr : &It->second;
  }
  const std::vector<std::string>& Order() const { return m_vOrder; }
  const std::map<std::string, Samples_t>& All() const { return m_mSamples; }

 private:
  // The name as registered: Google Benchmark appends attributes (real_time, repeats:N, ...).
  static std::string Key(const Run& R) {
    // Built from the function name and arguments alone, so "BM_X/8/repeats:5" is stored as
    // "BM_X/8", the form the Add functions are given.
    return R.run_name.args.empty() ? R.run_name.function_name
                                   : R.run_name.function_name + "/" + R.run_name.args;
  }

  std::map<std::string, Samples_t> m_mSamples;
  std::vector<std::string> m_vOrder;
};

struct Stats_t {
  double dMin = 0, dMedian = 0, dMax = 0;
  std::size_t nCount = 0;
};

// Takes a copy because it sorts: the caller's vector must stay in run order for the pairing of
// repetitions and the JSON lists.
Stats_t StatsOf(std::vector<double> vd) {
  Stats_t S;
  S.nCount = vd.size();
  // front() and back() need at least one element; an empty input gives zeros with a count of 0.
  if (vd.empty()) return S;
  std::sort(vd.begin(), vd.end());
  S.dMin = vd.front();
  S.dMax = vd.back();
  const std::size_t n = vd.size();
  // An even count takes the mean of the middle two: 1, 2, 4, 9 gives (2 + 4) / 2 = 3. For three
  // values it is vd[1].
  S.dMedian = n % 2 ? vd[n / 2] : (vd[n / 2 - 1] + vd[n / 2]) / 2;
  return S;
}

// Limits are inclusive, so a median of exactly 2 meets an at-most goal of 2. Without a goal the
// text is empty, which leaves the status column blank.
const char* Verdict(const Goal_t& Goal, double dValue) {
  switch (Goal.eKind) {
    case Goal_t::kAtLeast: return dValue >= Goal.dLimit ? "met" : "missed";
    case Goal_t::kAtMost: return dValue <= Goal.dLimit ? "met" : "missed";
    default: return "";
  }
}

std::string GoalText(const Goal_t& Goal) {
  char sz[32] = "";
  if (Goal.eKind == Goal_t::kAtLeast) std::snprintf(sz, sizeof sz, ">= %g", Goal.dLimit);
  if (Goal.eKind == Goal_t::kAtMost) std::snprintf(sz, sizeof sz, "<= %g", Goal.dLimit);
  return sz;
}

// Returns the text with its surrounding quotes, so callers must not add their own. Bytes from 0x80
// up pass through unchanged, which keeps UTF-8 intact.
std::string JsonString(const std::string& str) {
  std::string strOut = "\"";
  for (const char c : str) {
    if (c == '"' || c == '\\') {
      strOut += '\\';
      // Where char is signed, bytes from 0x80 up are negative; the cast in the next test keeps
      // them from being taken for control characters.
      strOut += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char sz[8];
      std::snprintf(sz, sizeof sz, "\\u%04x", static_cast<unsigned char>(c));
      strOut += sz;
    } else {
      strOut += c;
    }
  }
  return strOut + "\"";
}

// One line of the summary, collected for the console and the JSON file.
struct Line_t {
  std::string strKind, strLabel;
  Stats_t Stats;
  Goal_t Goal;
};

void PrintAndCollect(std::vector<Line_t>& vLines, const char* pszKind, const std::string& strLabel,
                     const std::vector<double>& vd, const Goal_t& Goal) {
  if (vd.empty()) return;  // not run (filtered out)
  const Stats_t S = StatsOf(vd);
  std::printf("%-66s %9.3g %9.3g %9.3g  %-9s %s\n", strLabel.c_str(), S.dMin, S.dMedian, S.dMax,
              GoalText(Goal).c_str(), Verdict(Goal, S.dMedian));
  // Reached just for printed rows, so the goal tally and the JSON summary cover the same lines as
  // the console.
  vLines.push_back({pszKind, strLabel, S, Goal});
}

// Repetition by repetition: the i-th run of one against the i-th of the other.
std::vector<double> PairedRatios(const Samples_t* pNum, const Samples_t* pDen, double dScale = 1) {
  std::vector<double> vd;
  // A missing side gives an empty result, and PrintAndCollect then drops the line.
  if (!pNum || !pDen) return vd;
  // With unequal counts the surplus runs of the longer side have no partner and are left out.
  const std::size_t n = std::min(pNum->vdNs.size(), pDen->vdNs.size());
  // A zero time below the line would divide by zero, so that pair is skipped. Times 100, 200 over
  // 50, 80 at scale 1 give 2 and 2.5.
  for (std::size_t i = 0; i < n; ++i)
    if (pDen->vdNs[i] > 0) vd.push_back(dScale * pNum->vdNs[i] / pDen->vdNs[i]);
  return vd;
}

void WriteJson(const Reporter_t& Rep, const std::vector<Line_t>& vLines) {
  const State_t& S = St();
  std::FILE* pFile = std::fopen(S.strJson.c_str(), "w");
  // A file that can't be opened costs the JSON but not the run: the console summary is already out
  // and the exit code stays the same.
  if (!pFile) {
    std::fprintf(stderr, "%s: cannot write %s\n", S.strProgram.c_str(), S.strJson.c_str());
    return;
  }
  char szDate[32];
  const std::time_t t = std::time(nullptr);
  // gmtime gives UTC, which the literal Z at the end states.
  std::strftime(szDate, sizeof szDate, "%Y-%m-%dT%H:%M:%SZ", std::gmtime(&t));
  std::fprintf(pFile, "{\n  \"program\": %s,\n  \"date\": \"%s\",\n  \"quick\": %s,\n"
               "  \"repetitions\": %d,\n  \"summary\": [\n", JsonString(S.strProgram).c_str(),
               szDate, S.bQuick ? "true" : "false", S.nRepetitions);
  for (std::size_t i = 0; i < vLines.size(); ++i) {
    const Line_t& L = vLines[i];
    const char* pszGoal = L.Goal.eKind == Goal_t::kAtLeast  ? "at_least"
                          : L.Goal.eKind == Goal_t::kAtMost ? "at_most"
                                                            : "none";
    // JSON allows no comma after the last element, hence the test on i + 1. The kind goes in
    // unescaped because it is one of the literals passed by RunAndReport.
    std::fprintf(pFile,
                 "    {\"kind\": \"%s\", \"label\": %s, \"min\": %.6g, \"median\": %.6g, "
                 "\"max\": %.6g, \"count\": %zu, \"goal\": \"%s\", \"limit\": %.6g, "
                 "\"status\": \"%s\"}%s\n",
                 L.strKind.c_str(), JsonString(L.strLabel).c_str(), L.Stats.dMin, L.Stats.dMedian,
                 L.Stats.dMax, L.Stats.nCount, pszGoal, L.Goal.dLimit,
                 L.Goal.eKind == Goal_t::kNone ? "none" : Verdict(L.Goal, L.Stats.dMedian),
                 i + 1 < vLines.size() ? "," : "");
  }
  std::fprintf(pFile, "  ],\n  \"benchmarks_ns\": {\n");
  bool bFirst = true;
  for (const std::string& strName : Rep.Order()) {
    // Names in the order list have an entry in the map, so this is not null.
    const Samples_t* pS = Rep.Find(strName);
    std::fprintf(pFile, "%s    %s: [", bFirst ? "" : ",\n", JsonString(strName).c_str());
    for (std::size_t i = 0; i < pS->vdNs.size(); ++i)
      std::fprintf(pFile, "%s%.6g", i ? ", " : "", pS->vdNs[i]);
    std::fprintf(pFile, "]");
    bFirst = false;
  }
  std::fprintf(pFile, "\n  }\n}\n");
  std::fclose(pFile);
}

}  // namespace

// The names are looked up after the runs; one that is misspelt or filtered out yields no line and
// no error.
void AddRatio(const std::string& strLabel, const std::string& strNum, const std::string& strDen,
              Goal_t Goal, double dScale) {
  St().vRatios.push_back({strLabel, strNum, strDen, Goal, dScale});
}

void AddCaseRatios(const std::string& strOurs, CaseGoal_t fnGoal) {
  St().vCaseRatios.push_back({strOurs, std::move(fnGoal)});
}

void AddCounter(const std::string& strLabel, const std::string& strBench,
                const std::string& strCounter, Goal_t Goal) {
  St().vCounters.push_back({strLabel, strBench, strCounter, Goal});
}

void AddFigure(const std::string& strLabel, const std::vector<double>& vdValues, Goal_t Goal) {
  St().vFigures.push_back({strLabel, vdValues, Goal});
}

// Init reads this when it builds the argument list, so it has to be set before Init to take
// effect.
void SetQuickFilter(const std::string& strRegex) { St().strQuickFilter = strRegex; }

bool IsQuick() { return St().bQuick; }

int Repetitions() { return St().nRepetitions; }

bool Init(int* pArgc, char** argv, const char* pszProgram) {
  State_t& S = St();
  S.strProgram = pszProgram;
  // Beside the program by default, so that a run from the source folder leaves nothing there.
  const std::string strSelf = argv[0];
  const std::size_t nSlash = strSelf.find_last_of('/');
  // With argv[0] "build/a" and the program name "b" this is "build/b.json"; without a slash the
  // file goes to the current directory.
  S.strJson = (nSlash == std::string::npos ? "" : strSelf.substr(0, nSlash + 1)) + S.strProgram + ".json";
  // Our own options out; Google Benchmark's defaults in unless given.
  std::vector<std::string> vstrArgs{argv[0]};
  bool bReps = false, bMinTime = false, bFilter = false;
  for (int i = 1; i < *pArgc; ++i) {
    const std::string str = argv[i];
    if (str == "--quick") {
      S.bQuick = true;
    } else if (str.rfind("--zt_json=", 0) == 0) {
      // 10 is the length of "--zt_json=".
      S.strJson = str.substr(10);
    } else {
      // Google Benchmark's options are passed on untouched; here it is just noted which were
      // given, so that no default is added over them.
      bReps = bReps || str.rfind("--benchmark_repetitions=", 0) == 0;
      bMinTime = bMinTime || str.rfind("--benchmark_min_time=", 0) == 0;
      bFilter = bFilter || str.rfind("--benchmark_filter=", 0) == 0;
      S.bNoColour = S.bNoColour || str == "--benchmark_color=false";
      vstrArgs.push_back(str);
    }
  }
  if (!bReps) vstrArgs.push_back(S.bQuick ? "--benchmark_repetitions=3" : "--benchmark_repetitions=5");
  if (!bMinTime) vstrArgs.push_back(S.bQuick ? "--benchmark_min_time=0.01" : "--benchmark_min_time=0.05");
  if (S.bQuick && !bFilter && !S.strQuickFilter.empty())
    vstrArgs.push_back("--benchmark_filter=" + S.strQuickFilter);
  // Reads the count back from the finished list, so it covers both a given value and the default.
  // 24 is the length of the option's name with its equals sign; if it is given twice, the last one
  // counts.
  for (const std::string& str : vstrArgs)
    if (str.rfind("--benchmark_repetitions=", 0) == 0) S.nRepetitions = std::atoi(str.c_str() + 24);

  // Google Benchmark keeps pointers into the argument vector: it lives as long as the program.
  static std::vector<std::string> s_vstrKeep;
  static std::vector<char*> s_vpszArgs;
  s_vstrKeep = vstrArgs;
  s_vpszArgs.clear();
  // The pointers lead into the strings just stored, so s_vstrKeep must not change after this.
  for (std::string& str : s_vstrKeep) s_vpszArgs.push_back(str.data());
  s_vpszArgs.push_back(nullptr);
  int nArgs = static_cast<int>(s_vstrKeep.size());
  // Removes the options it knows and lowers nArgs, so whatever remains after the program name is
  // unknown to it too.
  benchmark::Initialize(&nArgs, s_vpszArgs.data());
  if (benchmark::ReportUnrecognizedArguments(nArgs, s_vpszArgs.data())) return false;
  *pArgc = 1;
  return true;
}

int RunAndReport() {
  const State_t& S = St();
  // Colours only for a terminal, as Google Benchmark's own default reporter does.
  Reporter_t Rep(::isatty(::fileno(stdout)) && !S.bNoColour ? benchmark::ConsoleReporter::OO_ColorTabular
                                                            : benchmark::ConsoleReporter::OO_Tabular);
  // Fills Rep through ReportRuns; the lookups below find nothing before this has returned.
  benchmark::RunSpecifiedBenchmarks(&Rep);

  std::vector<Line_t> vLines;
  std::printf("\n==== %s: min / median / max over the repetitions; the median is judged\n",
              S.strProgram.c_str());
  std::printf("%-66s %9s %9s %9s  %-9s %s\n", "figure (a ratio: time of the first / time of the second)",
              "min", "median", "max", "goal", "status");
  for (const Ratio_t& R : S.vRatios)
    PrintAndCollect(vLines, "ratio", R.strLabel, PairedRatios(Rep.Find(R.strNum), Rep.Find(R.strDen), R.dScale),
                    R.Goal);
  // Splits names at the last slash: "font/screen/zt" is the case "font/screen" and the
  // implementation "zt". Going by run order keeps the lines in the sequence the benchmarks ran.
  for (const CaseRatios_t& C : S.vCaseRatios) {
    for (const std::string& strName : Rep.Order()) {
      const std::size_t n = strName.rfind('/');
      if (n == std::string::npos) continue;
      const std::string strCase = strName.substr(0, n), strImpl = strName.substr(n + 1);
      if (strImpl == C.strOurs) continue;
      // Without a run of ours in the same case there is nothing to divide by, as when a filter
      // left it out.
      const Samples_t* pOurs = Rep.Find(strCase + "/" + C.strOurs);
      if (!pOurs) continue;
      PrintAndCollect(vLines, "ratio", strCase + ": " + strImpl + " / " + C.strOurs,
                      PairedRatios(Rep.Find(strName), pOurs),
                      C.fnGoal ? C.fnGoal(strCase, strImpl) : Goal_t{});
    }
  }
  for (const Counter_t& C : S.vCounters) {
    const Samples_t* pS = Rep.Find(C.strBench);
    if (!pS) continue;
    const auto It = pS->mCounters.find(C.strCounter);
    if (It != pS->mCounters.end()) PrintAndCollect(vLines, "counter", C.strLabel, It->second, C.Goal);
  }
  for (const Figure_t& F : S.vFigures) PrintAndCollect(vLines, "figure", F.strLabel, F.vdValues, F.Goal);

  int nMet = 0, nMissed = 0;
  for (const Line_t& L : vLines) {
    // Lines without a goal count as neither met nor missed.
    if (L.Goal.eKind == Goal_t::kNone) continue;
    (std::strcmp(Verdict(L.Goal, L.Stats.dMedian), "met") == 0 ? nMet : nMissed)++;
  }
  std::printf("goals: %d met, %d missed; summary in %s\n", nMet, nMissed, S.strJson.c_str());
  WriteJson(Rep, vLines);
  benchmark::Shutdown();
  return 0;
}

int Main(int argc, char** argv, const char* pszProgram) {
  if (!Init(&argc, argv, pszProgram)) return 1;
  return RunAndReport();
}

}  // namespace zt::bench
