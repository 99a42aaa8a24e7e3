// SPDX-License-Identifier: Zlib
// Win32 backend of the dynamic-library module: kernel32's loader.
#include <windows.h>

#include "sys/detail/ztdll_platform.h"

namespace zt::sys::platform {

void* LoadLib(const char* pszFile) { return ::LoadLibraryA(pszFile); }

void* FindFunc(void* pHandle, const char* pszName) {
  return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(pHandle), pszName));
}

void FreeLib(void* pHandle) { ::FreeLibrary(static_cast<HMODULE>(pHandle)); }

}  // namespace zt::sys::platform
