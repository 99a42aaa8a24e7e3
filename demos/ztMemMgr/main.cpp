// Leaks four blocks and lets the exit report zt_mmgr_main.log show them. With leaks present the
// program stops in the debugger at exit, right after the report is closed.
#include <vector>

#include "sys/ztmemmgr.h"  // last: it redefines new

void SomeFunc() {
  std::vector<int*> vpInts;  // its own storage is recorded with the default site, and released
  vpInts.push_back(new int);
  vpInts.push_back(new int);
}

int main() {
  zt::sys::SetModuleName("main");
  int* pInt = new int;
  char* pBytes = new char[128];
  SomeFunc();
  (void)pInt;
  (void)pBytes;
  return 0;
}
