// The command-line parser alone; in a build with NDEBUG the checks of zt's sources are compiled
// out as in the program's own, so a bad argument is answered, not trapped.
#include <cstdio>

#include "sys/ztversion.h"
#include "ut/ztstrut.h"

static_assert(ZT_VERSION_AT_LEAST(0, 9, 0), "zt 0.9 or later");

int main(int argc, char** argv) {
  zt::ut::CmdLn_t CmdLn(argc, argv);
  std::printf("zt %s: %d token(s), -in %s\n", ZT_VERSION_STRING, CmdLn.GetNumToks(),
              CmdLn.GetKeyVal("in") ? CmdLn.GetKeyVal("in") : "(none)");
#if defined(NDEBUG) && defined(ZT_CHECKS_FOLLOW_NDEBUG)
  std::printf("NDEBUG: %s\n", CmdLn.GetKeyVal(nullptr) ? "?" : "checks off, null key answered");
#endif
  return 0;
}
