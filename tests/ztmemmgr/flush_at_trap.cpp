// Prints a line and then meets one of the memory manager's traps, chosen by its argument: "leak"
// (the exit report), "release" (the release of an address that was never allocated here) or
// "alloc" (an allocation that the system cannot serve). The line must not be lost when the trap
// ends the program with its standard output going to a file or a pipe.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

void* volatile g_pKept = nullptr;
// Called through a pointer that the compiler cannot see through, or it would warn about the release.
void (*volatile g_pfnDelete)(void*) noexcept = &::operator delete;

int main(int argc, char** argv) {
  const char* pszMode = argc > 1 ? argv[1] : "";
  std::printf("printed before the %s trap\n", pszMode);
  if (std::strcmp(pszMode, "leak") == 0) {
    g_pKept = ::operator new(4);
  } else if (std::strcmp(pszMode, "release") == 0) {
    void* p = std::malloc(8);
    g_pfnDelete(p);
    std::free(p);
  } else if (std::strcmp(pszMode, "alloc") == 0) {
    volatile std::size_t uHuge = SIZE_MAX - 65536;
    g_pKept = ::operator new(uHuge, std::nothrow);
  }
  return 0;
}
