// SPDX-License-Identifier: Zlib
// POSIX backend of the dynamic-library module: the dynamic linker's dlopen/dlsym/dlclose.
#include <dlfcn.h>

#include "sys/detail/ztdll_platform.h"

namespace zt::sys::platform {

// Every symbol is bound at load time, so a library with unresolved references fails to load
// here rather than at a later call; its symbols stay out of the global namespace. An empty name
// names no library: dlopen would hand out the running program, where LoadLibraryA fails.
void* LoadLib(const char* pszFile) {
  if (!*pszFile) return nullptr;
  return ::dlopen(pszFile, RTLD_NOW | RTLD_LOCAL);
}

void* FindFunc(void* pHandle, const char* pszName) { return ::dlsym(pHandle, pszName); }

void FreeLib(void* pHandle) { ::dlclose(pHandle); }

}  // namespace zt::sys::platform
