// SPDX-License-Identifier: Zlib
// The X11 build's key codes: key symbols become the Win32 virtual-key codes that an application
// reads on both builds.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include "rap/detail/ztwinapp_x11.h"

using zt::rap::winapp::x11::VkFromKeySym;

bool zt::rap::SetupWinApp(zt::rap::WinApp_t&, zt::rap::WinApp_t::Cfg_t&) { return false; }

TEST(KeysX11, SymbolsMapToVirtualKeyCodes) {
  struct Case_t {
    KeySym uKeySym;
    int nVk;
  };
  const Case_t aCases[] = {
      {XK_a, 'A'}, {XK_A, 'A'}, {XK_z, 'Z'}, {XK_Z, 'Z'}, {XK_m, 'M'},
      {XK_0, '0'}, {XK_9, '9'},
      {XK_F1, 0x70}, {XK_F10, 0x79}, {XK_F12, 0x7B}, {XK_F24, 0x87},
      {XK_Left, 0x25}, {XK_Up, 0x26}, {XK_Right, 0x27}, {XK_Down, 0x28},
      {XK_Home, 0x24}, {XK_End, 0x23}, {XK_Prior, 0x21}, {XK_Next, 0x22},
      {XK_Insert, 0x2D}, {XK_Delete, 0x2E},
      {XK_Return, 0x0D}, {XK_Escape, 0x1B}, {XK_space, 0x20}, {XK_Tab, 0x09},
      {XK_ISO_Left_Tab, 0x09}, {XK_BackSpace, 0x08},
      {XK_Shift_L, 0x10}, {XK_Shift_R, 0x10}, {XK_Control_L, 0x11}, {XK_Control_R, 0x11},
      {XK_Alt_L, 0x12}, {XK_Alt_R, 0x12}, {XK_Caps_Lock, 0x14}, {XK_Super_L, 0x5B},
      {XK_Super_R, 0x5C}, {XK_Menu, 0x5D}, {XK_Pause, 0x13}, {XK_Print, 0x2C},
      {XK_Num_Lock, 0x90}, {XK_Scroll_Lock, 0x91},
      // Keypad: digits with Num Lock, navigation without it, the operators either way.
      {XK_KP_0, 0x60}, {XK_KP_5, 0x65}, {XK_KP_9, 0x69},
      {XK_KP_Multiply, 0x6A}, {XK_KP_Add, 0x6B}, {XK_KP_Subtract, 0x6D},
      {XK_KP_Decimal, 0x6E}, {XK_KP_Divide, 0x6F}, {XK_KP_Enter, 0x0D},
      {XK_KP_Home, 0x24}, {XK_KP_Up, 0x26}, {XK_KP_Begin, 0x0C}, {XK_KP_Delete, 0x2E},
      // US punctuation: the OEM codes.
      {XK_semicolon, 0xBA}, {XK_equal, 0xBB}, {XK_comma, 0xBC}, {XK_minus, 0xBD},
      {XK_period, 0xBE}, {XK_slash, 0xBF}, {XK_grave, 0xC0}, {XK_bracketleft, 0xDB},
      {XK_backslash, 0xDC}, {XK_bracketright, 0xDD}, {XK_apostrophe, 0xDE},
      // No virtual key: no event.
      {NoSymbol, 0}, {XK_exclam, 0}, {XK_eacute, 0}, {XK_Multi_key, 0},
  };
  for (const Case_t& Case : aCases)
    EXPECT_EQ(VkFromKeySym(Case.uKeySym), Case.nVk) << "keysym 0x" << std::hex << Case.uKeySym;
}
