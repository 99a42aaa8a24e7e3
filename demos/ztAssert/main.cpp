// SPDX-License-Identifier: Zlib
// Runs every dialog check macro once with a true and once with a false expression. True checks
// stay silent; false ones show the report (or beep) and the program always goes on to its end.
#include <cstdio>

#include "sys/ztassert.h"

int main() {
  struct Local_t {
    static bool Test() {
      std::printf("Local_t::Test()\n");
      std::fflush(stdout);  // the line comes out before the report its check may show
      return true;
    }
  };

  ZT_ASSERT(Local_t::Test());
  ZT_ASSERT_MSG(Local_t::Test(), "Problem description...");
  ZT_ASSERT_BEEP(Local_t::Test());
  ZT_VERIFY(Local_t::Test());
  ZT_VERIFY_MSG(Local_t::Test(), "Problem description...");
  ZT_VERIFY_BEEP(Local_t::Test());

  std::printf("---\n");

  ZT_ASSERT(!Local_t::Test());
  ZT_ASSERT_MSG(!Local_t::Test(), "Problem description...");
  ZT_ASSERT_BEEP(!Local_t::Test());
  ZT_VERIFY(!Local_t::Test());
  ZT_VERIFY_MSG(!Local_t::Test(), "Problem description...");
  ZT_VERIFY_BEEP(!Local_t::Test());
  return 0;
}
