// SPDX-License-Identifier: Zlib
#include <windows.h>

#include <string>

#include "dllload.h"

namespace zt::test {

void* LoadLib(const char* pszPath) {
  std::string strPath = pszPath;
  // The build runs on the Wine host: its absolute paths are on drive Z:.
  if (!strPath.empty() && strPath[0] == '/') strPath = "Z:" + strPath;
  for (char& c : strPath)
    if (c == '/') c = '\\';
  return ::LoadLibraryA(strPath.c_str());
}

void FreeLib(void* hLib) { ::FreeLibrary(static_cast<HMODULE>(hLib)); }

AnyFn_t ResolveName(void* hLib, const char* pszName) {
  return reinterpret_cast<AnyFn_t>(::GetProcAddress(static_cast<HMODULE>(hLib), pszName));
}

AnyFn_t ResolveOrdinal(void* hLib, unsigned uOrdinal) {
  return reinterpret_cast<AnyFn_t>(
      ::GetProcAddress(static_cast<HMODULE>(hLib), MAKEINTRESOURCEA(uOrdinal)));
}

bool HasOrdinals() { return true; }

}  // namespace zt::test
