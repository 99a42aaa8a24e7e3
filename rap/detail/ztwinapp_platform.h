// SPDX-License-Identifier: Zlib
// The platform calls of the window application; one implementation per backend
// (ztwinapp_win32.cpp, ztwinapp_x11.cpp). The portable part decides what to do; these only do it.
#pragma once

#include "rap/detail/ztwinapp_core.h"

namespace zt::rap::winapp::platform {

// Connects to the desktop; false, after saying so once on standard error, when there is none
// to connect to (the program then ends with kNoDesktopExit).
bool ConnectDesktop();
// The desktop size (plain assertion on the desktop handle).
void DesktopSize(int* pnDeskW, int* pnDeskH);
// The window rectangle whose client area is rcCl, for windows of these styles.
Rect_t AdjustRect(const Rect_t& rcCl, uint32_t uStyle, uint32_t uExStyle);
// Creates the hidden application window with the class "ZT_RAP_WINAPP"; reports and returns null
// when that fails.
HWND CreateAppWindow(const Geom_t& Geom, bool bBlackBg);

void SetTitle(HWND hWnd, const char* pszTitle);
void Invalidate(HWND hWnd);
// Marks the whole client area as painted (after the draw event).
void Validate(HWND hWnd);
void ClientSize(HWND hWnd, int* pnClW, int* pnClH);
void Show(HWND hWnd);
// Asks the loop to end with this exit code.
void PostQuit(int nExitCode);
// Applies the styles and the window rectangle of Geom to g_hWnd, each step verified.
void ApplyGeom(const Geom_t& Geom);
// Repaints the whole desktop (after leaving full screen).
void RepaintDesktop();

// One pass of the polling loop.
enum class Pump_t { kEmpty, kHandled, kQuit };
// Handles one queued message without waiting; kQuit gives the exit code.
Pump_t PeekMsg(int* pnExitCode);
// Waits for and handles one message; false once the quit request is retrieved (with its code).
bool WaitMsg(int* pnExitCode);

}  // namespace zt::rap::winapp::platform
