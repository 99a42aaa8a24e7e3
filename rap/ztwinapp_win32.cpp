// SPDX-License-Identifier: Zlib
// Win32 backend of the window application: window class and window, the window procedure, the
// message loops and the geometry calls.
//
// UNICODE makes ::SetWindowLongPtr the wide call (SetWindowLongW in the 32-bit build); every
// other call names its A or W form explicitly.
#ifndef UNICODE
#define UNICODE
#endif
#include <windows.h>

#include <exception>
#include <utility>

#include "rap/detail/ztwinapp_platform.h"
#include "sys/ztassert.h"

namespace zt::rap::winapp {

static_assert(kStylePopup == WS_POPUP);
static_assert(kStyleWindowed == (WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN));
static_assert(kStyleMaximizeBox == WS_MAXIMIZEBOX && kStyleThickFrame == WS_THICKFRAME);
static_assert(kExStyleAppWindow == WS_EX_APPWINDOW && kExStyleWindowEdge == WS_EX_WINDOWEDGE);
static_assert(kMsgSize == WM_SIZE && kMsgPaint == WM_PAINT && kMsgClose == WM_CLOSE);
static_assert(kMsgKeyDown == WM_KEYDOWN && kMsgKeyUp == WM_KEYUP && kMsgSysChar == WM_SYSCHAR);
static_assert(kMsgMouseMove == WM_MOUSEMOVE && kMsgLButtonDown == WM_LBUTTONDOWN &&
              kMsgLButtonUp == WM_LBUTTONUP);

namespace {

const wchar_t kClassName[] = L"ZT_RAP_WINAPP";

// A C++ exception cannot unwind through the platform's frames around the window procedure, so a
// handler's exception is held here and thrown again once DispatchMessageW has returned.
std::exception_ptr g_pPending;

LRESULT CALLBACK WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  try {
    if (HandleMsg(uMsg, wParam, lParam)) return 0;
  } catch (...) {
    if (!g_pPending) g_pPending = std::current_exception();
    return 0;
  }
  return ::DefWindowProcW(hWnd, uMsg, wParam, lParam);
}

void DispatchOne(const MSG& msg) {
  ::TranslateMessage(&msg);
  ::DispatchMessageW(&msg);
  if (g_pPending) std::rethrow_exception(std::exchange(g_pPending, nullptr));
}

RECT ToRect(const Rect_t& rc) { return RECT{rc.m_nLeft, rc.m_nTop, rc.m_nRight, rc.m_nBottom}; }

}  // namespace

namespace platform {

// A Win32 process always runs on a desktop.
bool ConnectDesktop() { return true; }

void DesktopSize(int* pnDeskW, int* pnDeskH) {
  HWND hWnd = ::GetDesktopWindow();
  ZT_CHECK(hWnd);
  RECT rcDesk = {};
  ::GetWindowRect(hWnd, &rcDesk);
  *pnDeskW = rcDesk.right - rcDesk.left;
  *pnDeskH = rcDesk.bottom - rcDesk.top;
}

Rect_t AdjustRect(const Rect_t& rcCl, uint32_t uStyle, uint32_t uExStyle) {
  RECT rcWin = ToRect(rcCl);
  ::AdjustWindowRectEx(&rcWin, uStyle, FALSE, uExStyle);
  return {rcWin.left, rcWin.top, rcWin.right, rcWin.bottom};
}

HWND CreateAppWindow(const Geom_t& Geom, bool bBlackBg) {
  HINSTANCE hInst = ::GetModuleHandleW(nullptr);
  ZT_CHECK(hInst);
  WNDCLASSW wc = {};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = WndProc;
  wc.hInstance = hInst;
  wc.hbrBackground = bBlackBg ? static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)) : nullptr;
  wc.lpszClassName = kClassName;
  if (!::RegisterClassW(&wc)) {
    ZT_CHECK_FAIL("Could not register application window class!");
    return nullptr;
  }
  const RECT rcWin = ToRect(Geom.m_rcWin);
  HWND hWnd = ::CreateWindowExW(Geom.m_uExStyle, kClassName, kClassName, Geom.m_uStyle, rcWin.left,
                                rcWin.top, rcWin.right - rcWin.left, rcWin.bottom - rcWin.top,
                                nullptr, nullptr, hInst, nullptr);
  if (!hWnd) {
    ZT_CHECK_MSG(g_hWnd, "Could not create application window!");  // g_hWnd is still null
    return nullptr;
  }
  return hWnd;
}

void SetTitle(HWND hWnd, const char* pszTitle) { ::SetWindowTextA(hWnd, pszTitle); }

void Invalidate(HWND hWnd) { ::InvalidateRect(hWnd, nullptr, TRUE); }

void Validate(HWND hWnd) { ::ValidateRect(hWnd, nullptr); }

void ClientSize(HWND hWnd, int* pnClW, int* pnClH) {
  RECT rcCl = {};
  ::GetClientRect(hWnd, &rcCl);
  *pnClW = rcCl.right - rcCl.left;
  *pnClH = rcCl.bottom - rcCl.top;
}

void Show(HWND hWnd) { ::ShowWindow(hWnd, SW_SHOW); }

void PostQuit(int nExitCode) { ::PostQuitMessage(nExitCode); }

void ApplyGeom(const Geom_t& Geom) {
  const DWORD dwStyle = Geom.m_uStyle;
  const DWORD dwExStyle = Geom.m_uExStyle;
  const RECT rcWin = ToRect(Geom.m_rcWin);
  // The previous value counts as success when non-zero; each step runs whatever the one before
  // reported. No SWP_FRAMECHANGED: the resize recomputes the frame.
  ZT_CHECK_EXP(::SetWindowLongPtr(g_hWnd, GWL_STYLE, dwStyle));
  ZT_CHECK_EXP(::SetWindowLongPtr(g_hWnd, GWL_EXSTYLE, dwExStyle));
  ZT_CHECK_EXP(::SetWindowPos( g_hWnd, 0, rcWin.left, rcWin.top, rcWin.right - rcWin.left, rcWin.bottom - rcWin.top, SWP_SHOWWINDOW ));
}

void RepaintDesktop() {
  HWND hDeskWnd = ::GetDesktopWindow();
  ZT_CHECK(hDeskWnd);
  ::RedrawWindow(hDeskWnd, nullptr, nullptr,
                 RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_INVALIDATE);
}

Pump_t PeekMsg(int* pnExitCode) {
  MSG msg;
  if (!::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) return Pump_t::kEmpty;
  if (msg.message == WM_QUIT) {
    *pnExitCode = static_cast<int>(msg.wParam);
    return Pump_t::kQuit;
  }
  DispatchOne(msg);
  return Pump_t::kHandled;
}

bool WaitMsg(int* pnExitCode) {
  MSG msg;
  if (!::GetMessageW(&msg, nullptr, 0, 0)) {
    *pnExitCode = static_cast<int>(msg.wParam);
    return false;
  }
  DispatchOne(msg);
  return true;
}

}  // namespace platform
}  // namespace zt::rap::winapp
