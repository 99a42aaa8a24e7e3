// SPDX-License-Identifier: Zlib
#include <dlfcn.h>

#include "dllload.h"

namespace zt::test {

// RTLD_NOW makes an unresolved function fail the load here, as null, rather than at its first
// call.
void* LoadLib(const char* pszPath) { return ::dlopen(pszPath, RTLD_NOW | RTLD_LOCAL); }

void FreeLib(void* hLib) { ::dlclose(hLib); }

AnyFn_t ResolveName(void* hLib, const char* pszName) {
  // A name that is not found gives null.
  return reinterpret_cast<AnyFn_t>(::dlsym(hLib, pszName));
}

AnyFn_t ResolveOrdinal(void*, unsigned) { return nullptr; }

bool HasOrdinals() { return false; }

}  // namespace zt::test
