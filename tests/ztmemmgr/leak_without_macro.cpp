// A leak written without the memory manager's macro: recorded with the default site, and shown
// however the program is optimised.
#define ZT_MEMMGR_NO_NEW_MACRO
#include "sys/ztmemmgr.h"

int main() {
  zt::sys::SetModuleName("nomacro");
  int* pLeak = new int;
  (void)pLeak;
  return 0;
}
