// A program and a library, each with its own memory manager and no module name: two reports whose
// names differ in the address. Both use every operator form; neither sees the other's blocks.
#include <cstdint>
#include <new>
#include <string>

#include "sys/ztmemmgr.h"  // last: it redefines new
#include "two_modules_work.h"

extern "C" __declspec(dllimport) int ZtMemMgrDllWork();

int main() {
  const int nBad = zt_test_two_modules::UseEveryForm();
  return nBad + ZtMemMgrDllWork() == 0 ? 0 : 1;
}
