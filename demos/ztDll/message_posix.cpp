// SPDX-License-Identifier: Zlib
// Natively there is no message box of the platform: the C library's printf shows the message on
// standard output as "<caption>: <text>".
#include "message.h"

const Message_t g_Message = {"libc.so.6", "printf", "printf - Hello World!"};

void ShowMessage(void* pfnFunc, const char* pszText, const char* pszCaption) {
  using Printf_t = int (*)(const char*, ...);
  reinterpret_cast<Printf_t>(pfnFunc)("%s: %s\n", pszCaption, pszText);
}
