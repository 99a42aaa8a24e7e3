// SPDX-License-Identifier: Zlib
// The platform's library loader; one implementation per backend (ztdll_win32.cpp, ztdll_posix.cpp).
#pragma once

namespace zt::sys::platform {

// A handle of the loaded library, or null.
void* LoadLib(const char* pszFile);
// The address of the exported symbol, or null.
void* FindFunc(void* pHandle, const char* pszName);
void FreeLib(void* pHandle);

}  // namespace zt::sys::platform
