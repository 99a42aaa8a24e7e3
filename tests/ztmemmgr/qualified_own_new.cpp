// Must not compile: "::new" of a class that has its own operator new, written after the memory
// manager's header (it cannot keep the "::"). ZT_CASE chooses the form. The classes come before the
// header: after it, "operator new" cannot be named.
#include <cstddef>
#include <cstdlib>
#include <new>

struct Pooled_t {
  static void* operator new(std::size_t uSize) { return std::malloc(uSize); }
  static void* operator new(std::size_t, void* p) { return p; }
  static void operator delete(void* p) { std::free(p); }
};
struct Derived_t : Pooled_t {};
struct PlacementOnly_t {
  static void* operator new(std::size_t, void* p) { return p; }
};

#include "sys/ztmemmgr.h"  // last: it redefines new

int main() {
#if ZT_CASE == 1
  Pooled_t* p = ::new Pooled_t;
  ::delete p;
#elif ZT_CASE == 2
  alignas(Derived_t) unsigned char aBuf[sizeof(Derived_t)];
  ::new (aBuf) Derived_t;
#else
  alignas(PlacementOnly_t) unsigned char aBuf[sizeof(PlacementOnly_t)];
  ::new (aBuf) PlacementOnly_t;
#endif
  return 0;
}
