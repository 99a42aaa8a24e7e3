// SPDX-License-Identifier: Zlib
// Static objects of another source file allocate while they are built, fill up later and release
// in their destructors: the exit report comes after all of them and shows no leak.
#include <map>
#include <string>
#include <vector>

#include "sys/ztmemmgr.h"  // last: it redefines new

extern std::vector<std::string> g_vstrNames;  // built empty, before main
int* HolderBlock();

namespace {
std::map<int, std::string>& Cache() {
  static std::map<int, std::string> s_mapCache;  // built during main
  return s_mapCache;
}
}  // namespace

int main() {
  zt::sys::SetModuleName("static_order");
  for (int n = 0; n < 20; ++n) g_vstrNames.push_back("a name long enough for a block of its own");
  Cache()[1] = g_vstrNames.front();
  return *HolderBlock() == 7 ? 0 : 1;
}
