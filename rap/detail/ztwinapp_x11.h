// SPDX-License-Identifier: Zlib
// Internal to the X11 backend of the window application and the surface client: the display
// connection, the window behind a handle, and the key translation.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>

#include "rap/ztwinapp.h"

namespace zt::rap::winapp::x11 {

// The connection, opened on first use from $DISPLAY; null when there is no display.
Display* GetDisplay();

// The handle carries the window id.
inline Window WindowOf(HWND hWnd) { return static_cast<Window>(reinterpret_cast<uintptr_t>(hWnd)); }
inline HWND HandleOf(Window Win) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(Win)); }

// The Win32 virtual-key code of a key symbol (letters, digits, function keys, arrows and the
// navigation block, Enter, Escape, Space, Tab, Backspace, modifiers, keypad, US punctuation);
// 0 for symbols without one.
int VkFromKeySym(KeySym uKeySym);

}  // namespace zt::rap::winapp::x11
