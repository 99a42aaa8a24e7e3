// A library with a memory manager of its own (Win32): it writes its own report when it is unloaded.
#include <string>

#include "sys/ztmemmgr.h"  // last: it redefines new

extern "C" __declspec(dllexport) int ZtMemMgrDllWork() {
  std::string* pstr = new std::string(40, 'x');
  const int n = static_cast<int>(pstr->size());
  delete pstr;
  return n;
}
