// SPDX-License-Identifier: Zlib
// Internal to the window application: the plain logic shared by the portable part, the backends
// and the tests (styles and rectangles, the message table, the module state, the entry body).
#pragma once

#include <cstdint>

#include "rap/ztwinapp.h"

namespace zt::rap::winapp {

// Window styles, by their Win32 values; the X11 backend reads them as flags too.
constexpr uint32_t kStylePopup = 0x80000000u;            // WS_POPUP
constexpr uint32_t kStyleWindowed = 0x06CF0000u;         // WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN
constexpr uint32_t kStyleMaximizeBox = 0x00010000u;      // WS_MAXIMIZEBOX
constexpr uint32_t kStyleThickFrame = 0x00040000u;       // WS_THICKFRAME
constexpr uint32_t kExStyleAppWindow = 0x00040000u;      // WS_EX_APPWINDOW
constexpr uint32_t kExStyleWindowEdge = 0x00000100u;     // WS_EX_WINDOWEDGE

// The messages of the translation table, by their Win32 numbers. The X11 backend produces the
// same numbers with the same parameter packing.
constexpr unsigned kMsgSize = 0x0005;         // lParam: width low 16 bits, height high 16 bits
constexpr unsigned kMsgPaint = 0x000F;
constexpr unsigned kMsgClose = 0x0010;
constexpr unsigned kMsgKeyDown = 0x0100;      // wParam: virtual-key code
constexpr unsigned kMsgKeyUp = 0x0101;
constexpr unsigned kMsgSysChar = 0x0106;      // wParam: the character typed with Alt held
constexpr unsigned kMsgMouseMove = 0x0200;    // lParam: x low 16 bits, y high 16 bits
constexpr unsigned kMsgLButtonDown = 0x0201;
constexpr unsigned kMsgLButtonUp = 0x0202;

// Packs two 16-bit values the way the size and mouse messages carry them.
constexpr intptr_t PackLParam(int nLow, int nHigh) {
  return static_cast<intptr_t>((static_cast<uint32_t>(nLow) & 0xFFFFu) |
                               ((static_cast<uint32_t>(nHigh) & 0xFFFFu) << 16));
}

struct Rect_t {
  int m_nLeft;
  int m_nTop;
  int m_nRight;
  int m_nBottom;
};

inline bool operator==(const Rect_t& A, const Rect_t& B) {
  return A.m_nLeft == B.m_nLeft && A.m_nTop == B.m_nTop && A.m_nRight == B.m_nRight &&
         A.m_nBottom == B.m_nBottom;
}

// What the configuration asks of the window in its current mode.
struct Geom_t {
  uint32_t m_uStyle;
  uint32_t m_uExStyle;
  Rect_t m_rcCl;   // client rectangle in desktop coordinates
  Rect_t m_rcWin;  // the same widened by the frame of the styles
};

uint32_t WinStyle(const WinApp_t::Cfg_t& Cfg);
uint32_t WinExStyle(const WinApp_t::Cfg_t& Cfg);
// Full screen: from (0, 0), the configured size or the desktop. Windowed: the client size centred.
Rect_t ClientRect(const WinApp_t::Cfg_t& Cfg, int nDeskW, int nDeskH);
// Styles and rectangles for the current mode, with the desktop size and frame of the platform.
Geom_t ComputeGeom(const WinApp_t::Cfg_t& Cfg);

// ---- module state --------------------------------------------------------------------------------
extern HWND g_hWnd;               // the application window; set once after creation
extern char* g_pszCmdLine;        // the command line handed to the entry point
WinApp_t::Cfg_t& Cfg();           // the one configuration record

// The translation table. Returns true when the message was the module's (its result is 0);
// false hands it to the platform's default handling, as does every message while the start-up
// gate is closed.
bool HandleMsg(unsigned uMsg, uintptr_t wParam, intptr_t lParam);
// Opens or closes the start-up gate (closed at start; the entry point opens it after showing).
void SetStartUpGate(bool bClosed);

// Back to the static start-up state: defaults, no receivers, gate closed, mouse at (0, 0).
// For tests of the plain logic; the window handle is not touched.
void ResetState();

// Exit code of a program that found no desktop to show its window on.
constexpr int kNoDesktopExit = 1;

// The entry point's body: Start, then the message loop. Returns the exit code.
int Run(char* pszCmdLine);
// Setup, creation, title, InitEv, the first SizeEv, showing, opening the gate. False when the
// program is to end, with the exit code in *pnExitCode: 0 when setup declined or no window could
// be made, kNoDesktopExit without a desktop.
bool Start(char* pszCmdLine, int* pnExitCode);
// One pass of the polling loop: one message handled, or RunEv sent when the queue was empty.
// False once the quit request is retrieved, with its exit code.
bool PumpOnce(int* pnExitCode);

}  // namespace zt::rap::winapp
