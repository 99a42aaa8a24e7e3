// A library with a memory manager of its own (Win32): it writes its own report when it is unloaded.
#include <cstdint>
#include <new>
#include <string>

#include "sys/ztmemmgr.h"  // last: it redefines new
#include "two_modules_work.h"

extern "C" __declspec(dllexport) int ZtMemMgrDllWork() { return zt_test_two_modules::UseEveryForm(); }
