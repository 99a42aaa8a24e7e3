// A program and a library, each with its own memory manager and no module name: two reports whose
// names differ in the address.
#include "sys/ztmemmgr.h"  // last: it redefines new

extern "C" __declspec(dllimport) int ZtMemMgrDllWork();

int main() {
  int* volatile pInt = new int(1);
  delete pInt;
  return ZtMemMgrDllWork() == 40 ? 0 : 1;
}
