// SPDX-License-Identifier: Zlib
#include <windows.h>

#include "demos/ztlog/dll.h"

// Only the process attach logs; the load never fails.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD dwReason, LPVOID) {
  if (dwReason == DLL_PROCESS_ATTACH) ztlogdll::LogAttached();
  return TRUE;
}
