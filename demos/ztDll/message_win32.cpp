// SPDX-License-Identifier: Zlib
// Win32: user32's narrow message box, with an OK button only; it returns once it is closed.
#include <windows.h>

#include "message.h"

const Message_t g_Message = {"user32.dll", "MessageBoxA", "MessageBoxA - Hello World!"};

void ShowMessage(void* pfnFunc, const char* pszText, const char* pszCaption) {
  using MsgBox_t = int(WINAPI*)(HWND, LPCSTR, LPCSTR, UINT);
  reinterpret_cast<MsgBox_t>(pfnFunc)(nullptr, pszText, pszCaption, 0);
}
