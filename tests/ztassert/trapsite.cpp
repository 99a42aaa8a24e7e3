// A failed dialog check answered Yes, for a debugger to stop at: the trap must leave it in
// CheckingFunction itself. Exits 0 once execution went on after the trap.
#include <cstdio>

#include "sys/ztassert.h"

namespace {

int AnswerYes(const wchar_t*, const wchar_t*) { return zt::sys::kAssertYes; }

}  // namespace

__attribute__((noinline)) int CheckingFunction(int n) {
  ZT_ASSERT(n > 1);
  std::printf("went on after the trap\n");
  return n * 3;
}

int main(int argc, char**) {
  zt::sys::SetAssertPrompt(&AnswerYes);
  return CheckingFunction(argc) == 3 ? 0 : 1;
}
