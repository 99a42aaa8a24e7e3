// The reporter every benchmark program shares. Benchmarks run side by side with the peer a user
// would pick instead and with the physical limit; after the runs the program prints each ratio
// with its minimum, median and maximum over the repetitions, beside its goal and whether the
// median meets it, and writes the same as JSON so that two runs can be compared
// (scripts/bench_compare.py).
//
// Options of our own, beside Google Benchmark's:
//   --quick          fewer repetitions, a short minimum time, and only the benchmarks the program
//                    marked as its quick subset
//   --zt_json=FILE   where the summary goes (default: <program>.json beside the program)
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

namespace zt::bench {

// What a figure must reach. kNone prints it without a verdict.
struct Goal_t {
  enum Kind_e { kNone, kAtLeast, kAtMost };
  Kind_e eKind = kNone;
  double dLimit = 0;
};
inline Goal_t AtLeast(double dLimit) { return {Goal_t::kAtLeast, dLimit}; }
inline Goal_t AtMost(double dLimit) { return {Goal_t::kAtMost, dLimit}; }

// After the runs: time of strNum / time of strDen, repetition by repetition. With a peer as strNum
// and ours as strDen, above 1 means ours is faster; with ours against a limit, how close it comes.
// Benchmark names are as registered, without Google Benchmark's attribute suffixes (real_time,
// repeats:N, ...). dScale multiplies the ratio (for costs per unit when the two do different
// amounts of work).
void AddRatio(const std::string& strLabel, const std::string& strNum, const std::string& strDen,
              Goal_t Goal = {}, double dScale = 1);

// For benchmarks named "<case>/<implementation>": every implementation of a case against strOurs
// (time of the other / time of ours), with the goal fnGoal gives for it.
using CaseGoal_t = std::function<Goal_t(const std::string& strCase, const std::string& strImpl)>;
void AddCaseRatios(const std::string& strOurs, CaseGoal_t fnGoal = {});

// A user counter of one benchmark (bytes per block, allocations per query, ...), over the
// repetitions.
void AddCounter(const std::string& strLabel, const std::string& strBench,
                const std::string& strCounter, Goal_t Goal = {});

// A figure the program measured itself, one value per repetition.
void AddFigure(const std::string& strLabel, const std::vector<double>& vdValues, Goal_t Goal = {});

// Benchmarks whose names match this regular expression make up the --quick run.
void SetQuickFilter(const std::string& strRegex);

// True when --quick was given (for programs that measure figures of their own).
bool IsQuick();

// Number of repetitions the run uses (for figures a program measures itself).
int Repetitions();

// Parses the arguments (ours and Google Benchmark's; defaults: 5 repetitions, 0.05 s minimum
// time per benchmark). Returns false after printing the error for an unknown argument.
bool Init(int* pArgc, char** argv, const char* pszProgram);

// Runs the registered benchmarks, prints the summary and writes the JSON file. Returns the exit
// code for main: 0, also when goals are missed (those are reported, not failures).
int RunAndReport();

// Init, then RunAndReport.
int Main(int argc, char** argv, const char* pszProgram);

}  // namespace zt::bench
