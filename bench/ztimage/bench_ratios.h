// Side-by-side figures: each benchmark file names pairs of benchmarks whose time ratio the
// program prints after all runs.
#pragma once

#include <string>

namespace zt::bench {

// After the runs, prints "strLabel: <time of strOther / time of strOurs>" (higher is better for
// us when strOther is the peer; below 1 when strOther is the physical limit).
void AddRatio(const std::string& strLabel, const std::string& strOther, const std::string& strOurs);

}  // namespace zt::bench
