// SPDX-License-Identifier: Zlib
#include "demos/ztlog/dll.h"

// The counterpart of DllMain's process attach: runs when the library is loaded.
__attribute__((constructor)) static void OnLoad() { ztlogdll::LogAttached(); }
