// SPDX-License-Identifier: Zlib
// Loads the platform's library by name, resolves its message function and shows a message
// through the resolved address, with the library's file name as caption.
#include "message.h"
#include "sys/ztassert.h"
#include "sys/ztdll.h"

int main() {
  zt::sys::Dll_t Dll(g_Message.pszLibrary);
  ZT_CHECK_MSG(Dll.IsValid(), "Couldn't load the DLL!");

  void* pfnMsgBox = Dll.GetFunc(g_Message.pszFunc);
  ZT_CHECK_MSG(pfnMsgBox, "Couldn't export the function!");
  if (!pfnMsgBox) return 1;  // never call through null, even where the check goes on

  ShowMessage(pfnMsgBox, g_Message.pszText, Dll.GetFile());
  return 0;
}
