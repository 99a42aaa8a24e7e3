// Names the memory manager's exit report after the test program that links it:
// zt_mmgr_<ZT_MM_NAME>.log in the working directory.
#define ZT_MEMMGR_NO_NEW_MACRO
#include "sys/ztmemmgr.h"

namespace {
const bool g_bNamed = (zt::sys::SetModuleName(ZT_MM_NAME), true);
}
