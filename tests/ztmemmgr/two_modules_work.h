// Every form of new-expression, each block released where it came from: 0 when each came back
// usable (aligned as its type asks), else the number of forms that did not. Included after
// sys/ztmemmgr.h, so it includes nothing itself (<cstdint>, <new> and <string> come before).
namespace zt_test_two_modules {

struct alignas(64) Wide_t {
  unsigned char ab[64];
};

inline bool Aligned(const void* p, std::uintptr_t uAlign) {
  return p && reinterpret_cast<std::uintptr_t>(p) % uAlign == 0;
}

inline int UseEveryForm() {
  int nBad = 0;
  int* volatile pInt = new int(1);
  nBad += !Aligned(pInt, alignof(int));
  delete pInt;
  int* volatile pInts = new int[3];
  nBad += !Aligned(pInts, alignof(int));
  delete[] pInts;
  int* volatile pNoThrow = new (std::nothrow) int(2);
  nBad += !Aligned(pNoThrow, alignof(int));
  delete pNoThrow;
  Wide_t* volatile pWide = new Wide_t;
  nBad += !Aligned(pWide, 64);
  delete pWide;
  Wide_t* volatile pWides = new Wide_t[2];
  nBad += !Aligned(pWides, 64);
  delete[] pWides;
  std::string* volatile pStr = new std::string(40, 'x');
  nBad += pStr->size() != 40;
  delete pStr;
  return nBad;
}

}  // namespace zt_test_two_modules
