// SPDX-License-Identifier: Zlib
// The program's Win32 entry point, supplied by the window application. Kept apart from the rest
// of the module so that only programs built on it get it (unit tests bring their own).
#include <windows.h>

#include "rap/detail/ztwinapp_core.h"

int WINAPI WinMain(HINSTANCE /*hInstance*/, HINSTANCE /*hPrevInstance*/, LPSTR lpCmdLine,
                   int /*nCmdShow*/) {
  return zt::rap::winapp::Run(lpCmdLine);
}
