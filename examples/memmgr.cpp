#include <vector>
#include "sys/ztmemmgr.h"  // LAST include: it redefines new to record the site

int main() {
  zt::sys::SetModuleName("main");  // report file zt_mmgr_main.log
  int* pLeak = new int;            // shows in the report with main, this file and line
  return 0;
}
