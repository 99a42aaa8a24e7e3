/*
 * Lists the files below the startup directory, then looks up one function in a library and returns
 * 0 if it is found, 1 otherwise.
 */
#include <cstdio>

#include "sys/ztdll.h"
#include "sys/ztfiledir.h"

int main(int argc, char** argv) {  // target_link_libraries(myprog PRIVATE zt::ztfiledir zt::ztdll)
  zt::sys::DirList_t List(zt::sys::GetStartupDir(), true, false, true);  // every file below
  for (int i = 0; i < List.GetNum(); ++i) std::printf("%s\n", List.GetEntry(i));

  // myprog libc.so.6 printf   natively
  const char* pszLib = argc > 2 ? argv[1] : "user32.dll";
  // Both names or neither: a lone argument is ignored.
  const char* pszFunc = argc > 2 ? argv[2] : "MessageBoxA";
  zt::sys::Dll_t Dll(pszLib);
  void* pfn = Dll.IsValid() ? Dll.GetFunc(pszFunc) : nullptr;
  std::printf("%s %s\n", pszFunc, pfn ? "found" : "not found");
  return pfn ? 0 : 1;
}
