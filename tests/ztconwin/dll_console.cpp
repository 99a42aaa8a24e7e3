// SPDX-License-Identifier: Zlib
// A library with its own copy of the console module (Win32): its consoles live beside those of
// the program that loads it, each module serving its own.
#include "rap/ztconwin.h"

using zt::rap::ConWin_t;

extern "C" __declspec(dllexport) ConWin_t* ZtConWinDllMake(const char* pszTitle) {
  return new ConWin_t(pszTitle);
}

extern "C" __declspec(dllexport) void ZtConWinDllPlace(ConWin_t* pCon, int nX, int nY, int nW, int nH) {
  pCon->SetPos(nX, nY, nW, nH);
}

extern "C" __declspec(dllexport) void ZtConWinDllDelete(ConWin_t* pCon) { delete pCon; }
