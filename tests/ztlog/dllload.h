// SPDX-License-Identifier: Zlib
// Loading a library at run time, for the tests of ztLogDll (LoadLibraryA / GetProcAddress on
// Win32, dlopen / dlsym natively).
#pragma once

namespace zt::test {

using AnyFn_t = void (*)();

// pszPath is a path of the build machine; null when the library cannot be loaded.
void* LoadLib(const char* pszPath);
void FreeLib(void* hLib);
AnyFn_t ResolveName(void* hLib, const char* pszName);
// Null where the platform has no export ordinals.
AnyFn_t ResolveOrdinal(void* hLib, unsigned uOrdinal);
bool HasOrdinals();

}  // namespace zt::test
