// SPDX-License-Identifier: Zlib
// Console window, Win32 backend: a top-level window of class "ZT_RAP_CONWIN" holding two
// standard edit controls, the read-only output pane and the input line (subclassed for Enter, Up
// and Down). Both window procedures find their console through ConWins().
#include <windows.h>

#include <map>
#include <string>

#include "rap/ztconwin.h"
#include "rap/detail/ztconwin_platform.h"
#include "sys/ztassert.h"

namespace zt::rap {

class ConWinImpl_t final : public ConFlow_t {
 public:
  explicit ConWinImpl_t(const char* pszTitle);
  ~ConWinImpl_t() override;

  void Show(bool bShow);
  void SetPos(int nX, int nY, int nW, int nH);
  void LayOut(unsigned uClW, unsigned uClH);

  bool m_bValid = false;
  HFONT m_hOutFnt = nullptr;
  HWND m_hMainWnd = nullptr;
  HWND m_hOutWnd = nullptr;
  HWND m_hInWnd = nullptr;
  WNDPROC m_pOrigInWndProc = nullptr;
  bool m_bOutHeld = false;  // painting of the output held by OutHoldPaint

 private:
  void OutCheck() override { ZT_CHECK(m_hOutWnd); }
  int OutLineCount() override { return OutSend(EM_GETLINECOUNT, 0, 0); }
  int OutLineIndex(int nLine) override { return OutSend(EM_LINEINDEX, nLine, 0); }
  int OutLineStartFrom(int nPos) override {
    // Positions count the control's (wide) characters.
    const int nLen = OutTextLength();
    std::wstring wstr(static_cast<size_t>(nLen) + 1, L'\0');
    const int nGot = ::GetWindowTextW(m_hOutWnd, &wstr[0], nLen + 1);
    return conwin::LineStartFrom(wstr.data(), nGot, nPos);
  }
  void OutSetSel(int nStart, int nEnd) override { OutSend(EM_SETSEL, nStart, nEnd); }
  void OutReplaceSel(const char* pszText) override {
    ::SendMessageA(m_hOutWnd, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(pszText));
  }
  int OutTextLength() override { return OutSend(WM_GETTEXTLENGTH, 0, 0); }
  // A shown edit control repaints and scrolls synchronously on every replacement, which costs
  // many times the change itself. So the output pane is marked not visible for the trim and the
  // append, as WM_SETREDRAW does in the default window procedure (Wine's edit control does not
  // honour that message), and is painted once, frame and scroll bar included, at the next paint
  // message. The input line and the main window are left alone: keys typed meanwhile still go to
  // the input line.
  void OutHoldPaint() override {
    const LONG_PTR nStyle = ::GetWindowLongPtrW(m_hOutWnd, GWL_STYLE);
    m_bOutHeld = (nStyle & WS_VISIBLE) && ::IsWindowVisible(m_hMainWnd);
    if (m_bOutHeld) ::SetWindowLongPtrW(m_hOutWnd, GWL_STYLE, nStyle & ~static_cast<LONG_PTR>(WS_VISIBLE));
  }
  void OutResumePaint() override {
    if (!m_bOutHeld) return;
    m_bOutHeld = false;
    ::SetWindowLongPtrW(m_hOutWnd, GWL_STYLE, ::GetWindowLongPtrW(m_hOutWnd, GWL_STYLE) | WS_VISIBLE);
    ::RedrawWindow(m_hOutWnd, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE);
  }
  void InCheck() override { ZT_CHECK(m_hInWnd); }
  void InGetText(char* szBuf, int nBufLen) override { ::GetWindowTextA(m_hInWnd, szBuf, nBufLen); }
  void InSetText(const char* pszText) override { ::SetWindowTextA(m_hInWnd, pszText); }
  void InSetSel(int nStart, int nEnd) override {
    ::SendMessageW(m_hInWnd, EM_SETSEL, static_cast<WPARAM>(nStart), nEnd);
  }

  int OutSend(UINT uMsg, int nW, int nL) {
    return static_cast<int>(::SendMessageW(m_hOutWnd, uMsg, static_cast<WPARAM>(nW), nL));
  }
};

namespace {

const wchar_t g_wszClass[] = L"ZT_RAP_CONWIN";

// Main windows and input lines of every console of the process.
// A function's static: a console with static storage in another source file finds it made
// before its constructor runs, and still there when its destructor runs.
std::map<HWND, ConWinImpl_t*>& ConWins() {
  static std::map<HWND, ConWinImpl_t*> s_ConWins;
  return s_ConWins;
}

ConWinImpl_t* FindConWin(HWND hWnd) {
  const auto it = ConWins().find(hWnd);
  return it == ConWins().end() ? nullptr : it->second;
}

LRESULT CALLBACK MainWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg != WM_SIZE) return ::DefWindowProcW(hWnd, uMsg, wParam, lParam);
  return conwin::Guarded(
      [&]() -> LRESULT {
        ConWinImpl_t* pCW = FindConWin(hWnd);
        ZT_CHECK(pCW);
        if (pCW) pCW->LayOut(LOWORD(lParam), HIWORD(lParam));
        return 0;
      },
      LRESULT{0});
}

LRESULT CALLBACK InWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  return conwin::Guarded([&]() -> LRESULT {
    ConWinImpl_t* pCW = FindConWin(hWnd);
    ZT_CHECK(pCW);
    // Only consoles subclass their input lines, so this does not happen; without a console there
    // is no previous procedure to hand the message to.
    if (!pCW) return ::DefWindowProcW(hWnd, uMsg, wParam, lParam);
    // Kept aside: a receiver called from EnterLine may destroy the console.
    const WNDPROC pOrigWndProc = pCW->m_pOrigInWndProc;
    ZT_CHECK(pOrigWndProc);
    if (uMsg == WM_KEYDOWN) {
      switch (wParam) {
        case VK_RETURN:
          pCW->EnterLine();
          break;
        case VK_UP:
          pCW->HistUp();
          return 0;
        case VK_DOWN:
          pCW->HistDown();
          return 0;
        default:
          break;
      }
    }
    return ::CallWindowProcW(pOrigWndProc, hWnd, uMsg, wParam, lParam);
  }, LRESULT{0});
}

HWND CreateMainWnd(HINSTANCE hInst) {
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof wc;
  if (!::GetClassInfoExW(hInst, g_wszClass, &wc)) {
    wc = WNDCLASSEXW{};
    wc.cbSize = sizeof wc;
    wc.style = 0;
    wc.lpfnWndProc = MainWndProc;
    wc.hInstance = hInst;
    wc.lpszClassName = g_wszClass;
    if (!::RegisterClassExW(&wc)) {
      ZT_CHECK_FAIL("Could not register the window class!");
      return nullptr;
    }
  }
  // No minimise box: a console is closed or hidden, never iconised.
  return ::CreateWindowExW(0, g_wszClass, L"", WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX,
                           CW_USEDEFAULT, CW_USEDEFAULT, conwin::kInitW, conwin::kInitH, nullptr,
                           nullptr, hInst, nullptr);
}

// The module this code is linked into, not the program: a library with its own copy of this
// module registers its own class, whose procedure finds its own consoles. Under the program's
// instance the first copy's class served every copy, and the other copies' consoles were never
// laid out (their size messages went to a map without them).
HINSTANCE OwnInstance() {
  HMODULE hMod = nullptr;
  ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&MainWndProc), &hMod);
  return hMod;
}

HWND CreatePane(HWND hParent, HINSTANCE hInst, DWORD dwStyle) {
  return ::CreateWindowExW(WS_EX_STATICEDGE, L"EDIT", L"", dwStyle, 0, 0, 0, 0, hParent, nullptr,
                           hInst, nullptr);
}

}  // namespace

ConWinImpl_t::ConWinImpl_t(const char* pszTitle) {
  const HINSTANCE hInst = OwnInstance();
  ZT_CHECK(hInst);

  const HWND hMainWnd = CreateMainWnd(hInst);
  ZT_CHECK(hMainWnd);
  if (hMainWnd) ConWins()[hMainWnd] = this;

  ZT_CHECK(pszTitle);
  if (pszTitle) ::SetWindowTextA(hMainWnd, pszTitle);

  const HFONT hOutFnt =
      ::CreateFontW(14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_CHARACTER_PRECIS,
                    CLIP_CHARACTER_PRECIS, DEFAULT_QUALITY, 0, L"Courier");
  ZT_CHECK(hOutFnt);

  // Lines wrap at the pane's width (no horizontal scrolling).
  const HWND hOutWnd =
      CreatePane(hMainWnd, hInst, WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_READONLY | ES_MULTILINE);
  ZT_CHECK(hOutWnd);
  ::SendMessageW(hOutWnd, WM_SETFONT, reinterpret_cast<WPARAM>(hOutFnt), 0);
  // The default limit of 30,000 characters would make EM_REPLACESEL drop text silently long
  // before the line limit trims the output; the line limit is what bounds this pane.
  ::SendMessageW(hOutWnd, EM_SETLIMITTEXT, 0, 0);

  // No horizontal auto-scrolling: typing stops at the visible width.
  const HWND hInWnd = CreatePane(hMainWnd, hInst, WS_CHILD | WS_VISIBLE | WS_VSCROLL);
  ZT_CHECK(hInWnd);
  if (hInWnd) ConWins()[hInWnd] = this;

  // The pointer-sized forms: a LONG holds only the low half of a 64-bit procedure address.
  m_pOrigInWndProc = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(hInWnd, GWLP_WNDPROC));
  ZT_CHECK(m_pOrigInWndProc);
  ::SetWindowLongPtrW(hInWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(InWndProc));

  m_hOutFnt = hOutFnt;
  m_hMainWnd = hMainWnd;
  m_hOutWnd = hOutWnd;
  m_hInWnd = hInWnd;
  m_bValid = true;
}

ConWinImpl_t::~ConWinImpl_t() {
  // The panes go with their parent. A window the user closed is gone already; the calls on its
  // stale handles do nothing.
  ::DestroyWindow(m_hMainWnd);
  ::DeleteObject(m_hOutFnt);
  ConWins().erase(m_hMainWnd);
  ConWins().erase(m_hInWnd);
  // The module's last console takes its window class with it: the system keeps a library's
  // classes after it is unloaded, and another image loaded at its base would find the class
  // there, with a procedure that is no longer in it. The next console registers it again.
  if (ConWins().empty()) ::UnregisterClassW(g_wszClass, OwnInstance());
}

void ConWinImpl_t::Show(bool bShow) {
  if (bShow) {
    ZT_CHECK(m_hInWnd);
    ::SetFocus(m_hInWnd);
    ZT_CHECK(m_hOutWnd);
    const int nLines = OutLineCount();
    ::SendMessageW(m_hOutWnd, EM_LINESCROLL, 0, nLines);
  }
  ZT_CHECK(m_hMainWnd);
  ::ShowWindow(m_hMainWnd, bShow ? SW_SHOW : SW_HIDE);
}

void ConWinImpl_t::SetPos(int nX, int nY, int nW, int nH) {
  ZT_CHECK(m_hMainWnd);
  ::SetWindowPos(m_hMainWnd, nullptr, nX, nY, nW, nH, SWP_NOOWNERZORDER | SWP_NOACTIVATE | SWP_NOZORDER);
}

void ConWinImpl_t::LayOut(unsigned uClW, unsigned uClH) {
  const conwin::Layout_t L = conwin::LayOut(uClW, uClH);
  ZT_CHECK(m_hOutWnd);
  ::SetWindowPos(m_hOutWnd, nullptr, 0, 0, L.nOutW, L.nOutH, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  ZT_CHECK(m_hInWnd);
  ::SetWindowPos(m_hInWnd, nullptr, 0, L.nInY, L.nInW, L.nInH, SWP_NOZORDER | SWP_NOACTIVATE);
}

ConWinImpl_t* NewConWinImpl(const char* pszTitle) { return new ConWinImpl_t(pszTitle); }
void DeleteConWinImpl(ConWinImpl_t* pImpl) { delete pImpl; }
ConFlow_t& FlowOf(ConWinImpl_t& Impl) { return Impl; }
bool IsConWinValid(const ConWinImpl_t& Impl) { return Impl.m_bValid; }
void ShowConWin(ConWinImpl_t& Impl, bool bShow) { Impl.Show(bShow); }
void SetConWinPos(ConWinImpl_t& Impl, int nX, int nY, int nW, int nH) { Impl.SetPos(nX, nY, nW, nH); }

}  // namespace zt::rap
