// SPDX-License-Identifier: Zlib
// The library and function that show a message on this platform, and the call through the
// resolved address (message_win32.cpp, message_posix.cpp).
#pragma once

struct Message_t {
  const char* pszLibrary;
  const char* pszFunc;
  const char* pszText;
};
extern const Message_t g_Message;

// Shows pszText with the caption pszCaption through pfnFunc, the resolved g_Message.pszFunc, and
// returns once the message is gone.
void ShowMessage(void* pfnFunc, const char* pszText, const char* pszCaption);
