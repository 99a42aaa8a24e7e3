// Drives windowed programs from outside, under Wine or Windows. Commands run in order; each
// prints what it found on standard output, one line each, and the program exits non-zero when a
// command fails.
//
//   dialog <caption> <answer> <timeout-ms>
//       waits for a top-level window with that caption (a message box), prints its text as
//       "text: <line>" lines, then answers it with "yes", "no" or "ok" (its buttons IDYES, IDNO,
//       IDOK).
//   buttons <caption> <timeout-ms>
//       waits for a top-level window with that caption and prints the text of each of its
//       visible buttons as "button: <text>" (the window stays as it is).
//   gone <caption> <timeout-ms>
//       waits until no top-level window has that caption.
//   title <class> <timeout-ms>
//       waits for a top-level window of the class and prints "title: <text>".
//   click <class> <x> <y>       left click at client coordinates of the class's window
//   key <class> <virtual-key>   key press and release sent to the class's window
//   text <class> <timeout-ms>   prints the text of every child control ("child: <class>: <text>")
//   type <class> <child-index> <text>   types the text into that child control, then Return
//   close <class>               posts WM_CLOSE to the class's window
//   sleep <ms>
// Commands that pick one of several windows of a class by its title as well:
//   find <class> <title> <timeout-ms>
//       waits for the window; prints "window: <left> <top> <width> <height>" (outer rectangle)
//       and "client: <width> <height>".
//   lines <class> <title> <child-index> <timeout-ms>
//       prints the text of that child control as "line: <text>" lines, then "lines: <count>"
//       (an empty text has none).
//   typeto <class> <title> <child-index> <text>
//       types the text into that child control, then Return (sent, so done when it returns).
//   typeseq <class> <title> <child-index> <prefix> <first> <last>
//       typeto for each of the texts <prefix><first> ... <prefix><last>.
//   keyto <class> <title> <child-index> <virtual-key>
//       key press and release sent to that child control.
//   closeto <class> <title>     posts WM_CLOSE to that window
//   waittitle <class> <timeout-ms> <text>
//       waits until the class's window has that title; prints "title: <text>", or the last title
//       seen in an error line.
//   rect <class>                prints "window: l t r b", "client: l t r b" (screen coordinates),
//                               "style: 0x%08X" and "exstyle: 0x%08X" of the class's window
//   desktop                     prints "desktop: <width> <height>"
//   closebutton <class>         prints "closebutton: <x> <y>", a screen point on the caption's
//                               close button (for a real click from outside)
//   clientrect <class> <x> <y> <w> <h>
//       moves and resizes the window so that its client area is w × h at screen point (x, y)
//   cursor <x> <y>              moves the mouse pointer to that screen point
//   show <class> <SW_ value>    ShowWindowAsync on the class's window (6 minimises, 9 restores)
//   showto <class> <title> <SW_ value>   the same for that window (3 maximises)
//   sizeto <class> <title> <w> <h>       sets that window's outer size, keeping its position
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

HWND WaitWindow(const char* pszClass, const char* pszCaption, int nTimeoutMs) {
  for (int nWaited = 0;; nWaited += 50) {
    HWND hWnd = ::FindWindowA(pszClass, pszCaption);
    if (hWnd && ::IsWindowVisible(hWnd)) return hWnd;
    if (nWaited >= nTimeoutMs) return nullptr;
    ::Sleep(50);
  }
}

void PrintLines(const char* pszPrefix, const std::string& str) {
  size_t nStart = 0;
  while (nStart <= str.size()) {
    size_t nEnd = str.find('\n', nStart);
    if (nEnd == std::string::npos) nEnd = str.size();
    std::string strLine = str.substr(nStart, nEnd - nStart);
    if (!strLine.empty() && strLine.back() == '\r') strLine.pop_back();
    std::printf("%s%s\n", pszPrefix, strLine.c_str());
    nStart = nEnd + 1;
  }
}

std::string WindowText(HWND hWnd) {
  const LRESULT nLen = ::SendMessageA(hWnd, WM_GETTEXTLENGTH, 0, 0);
  std::vector<char> vBuf(static_cast<size_t>(nLen > 0 ? nLen : 0) + 1, '\0');
  ::SendMessageA(hWnd, WM_GETTEXT, vBuf.size(), reinterpret_cast<LPARAM>(vBuf.data()));
  return vBuf.data();
}

struct Children_t {
  std::vector<HWND> vWnds;
};

BOOL CALLBACK CollectChild(HWND hWnd, LPARAM lParam) {
  reinterpret_cast<Children_t*>(lParam)->vWnds.push_back(hWnd);
  return TRUE;
}

std::vector<HWND> ChildrenOf(HWND hWnd) {
  Children_t Children;
  ::EnumChildWindows(hWnd, CollectChild, reinterpret_cast<LPARAM>(&Children));
  return Children.vWnds;
}

std::string ClassOf(HWND hWnd) {
  char szClass[256] = {};
  ::GetClassNameA(hWnd, szClass, sizeof szClass);
  return szClass;
}

// Waits for a shown box with that caption, laid out; reports when there is none.
HWND NeedBox(const char* pszCaption, int nTimeoutMs) {
  HWND hWnd = WaitWindow(nullptr, pszCaption, nTimeoutMs);
  if (!hWnd) {
    std::printf("error: no window \"%s\"\n", pszCaption);
    return nullptr;
  }
  ::Sleep(100);  // let the box finish laying out its controls
  return hWnd;
}

bool Dialog(const char* pszCaption, const char* pszAnswer, int nTimeoutMs) {
  HWND hWnd = NeedBox(pszCaption, nTimeoutMs);
  if (!hWnd) return false;
  for (HWND hChild : ChildrenOf(hWnd)) {
    if (::GetDlgCtrlID(hChild) == 0xFFFF && ClassOf(hChild) == "Static")
      PrintLines("text: ", WindowText(hChild));
  }
  const int nId = std::strcmp(pszAnswer, "yes") == 0  ? IDYES
                  : std::strcmp(pszAnswer, "ok") == 0 ? IDOK
                                                      : IDNO;
  ::PostMessageA(hWnd, WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED),
                 reinterpret_cast<LPARAM>(::GetDlgItem(hWnd, nId)));
  std::printf("answered: %s\n", pszAnswer);
  // Wait until this box is gone so that the next command sees the next one.
  for (int nWaited = 0; ::IsWindow(hWnd) && nWaited < nTimeoutMs; nWaited += 20) ::Sleep(20);
  return true;
}

bool Buttons(const char* pszCaption, int nTimeoutMs) {
  HWND hWnd = NeedBox(pszCaption, nTimeoutMs);
  if (!hWnd) return false;
  for (HWND hChild : ChildrenOf(hWnd)) {
    if (ClassOf(hChild) == "Button" && ::IsWindowVisible(hChild))
      std::printf("button: %s\n", WindowText(hChild).c_str());
  }
  return true;
}

bool Gone(const char* pszCaption, int nTimeoutMs) {
  for (int nWaited = 0; nWaited < nTimeoutMs; nWaited += 50) {
    if (!::FindWindowA(nullptr, pszCaption)) return true;
    ::Sleep(50);
  }
  std::printf("error: window \"%s\" still there\n", pszCaption);
  return false;
}

HWND NeedClass(const char* pszClass, int nTimeoutMs) {
  HWND hWnd = WaitWindow(pszClass, nullptr, nTimeoutMs);
  if (!hWnd) std::printf("error: no window of class \"%s\"\n", pszClass);
  return hWnd;
}

HWND NeedWindow(const char* pszClass, const char* pszTitle, int nTimeoutMs) {
  HWND hWnd = WaitWindow(pszClass, pszTitle, nTimeoutMs);
  if (!hWnd) std::printf("error: no window \"%s\" of class \"%s\"\n", pszTitle, pszClass);
  return hWnd;
}

HWND NeedChild(const char* pszClass, const char* pszTitle, const char* pszIndex, int nTimeoutMs) {
  HWND hWnd = NeedWindow(pszClass, pszTitle, nTimeoutMs);
  if (!hWnd) return nullptr;
  const std::vector<HWND> vChildren = ChildrenOf(hWnd);
  const size_t nIndex = static_cast<size_t>(std::atoi(pszIndex));
  if (nIndex < vChildren.size()) return vChildren[nIndex];
  std::printf("error: window \"%s\" has no child %s\n", pszTitle, pszIndex);
  return nullptr;
}

void TypeLine(HWND hWnd, const char* pszText) {
  for (const char* p = pszText; *p; ++p)
    ::SendMessageA(hWnd, WM_CHAR, static_cast<unsigned char>(*p), 1);
  ::SendMessageA(hWnd, WM_KEYDOWN, VK_RETURN, 1);
  ::SendMessageA(hWnd, WM_CHAR, '\r', 1);
  ::SendMessageA(hWnd, WM_KEYUP, VK_RETURN, 0xC0000001);
}

bool WaitTitle(const char* pszClass, int nTimeoutMs, const char* pszText) {
  HWND hWnd = NeedClass(pszClass, nTimeoutMs);
  if (!hWnd) return false;
  std::string strTitle;
  for (int nWaited = 0;; nWaited += 20) {
    strTitle = WindowText(hWnd);
    if (strTitle == pszText) {
      std::printf("title: %s\n", strTitle.c_str());
      return true;
    }
    if (nWaited >= nTimeoutMs) break;
    ::Sleep(20);
  }
  std::printf("error: title \"%s\", expected \"%s\"\n", strTitle.c_str(), pszText);
  return false;
}

void PrintRect(const char* pszName, const RECT& rc) {
  std::printf("%s: %ld %ld %ld %ld\n", pszName, static_cast<long>(rc.left),
              static_cast<long>(rc.top), static_cast<long>(rc.right), static_cast<long>(rc.bottom));
}

// The client area in screen coordinates.
RECT ScreenClientRect(HWND hWnd) {
  RECT rcCl = {};
  ::GetClientRect(hWnd, &rcCl);
  POINT ptTopLeft = {0, 0};
  ::ClientToScreen(hWnd, &ptTopLeft);
  ::OffsetRect(&rcCl, ptTopLeft.x, ptTopLeft.y);
  return rcCl;
}

void PrintGeometry(HWND hWnd) {
  RECT rcWin = {};
  ::GetWindowRect(hWnd, &rcWin);
  PrintRect("window", rcWin);
  PrintRect("client", ScreenClientRect(hWnd));
  std::printf("style: 0x%08lX\n", static_cast<unsigned long>(::GetWindowLongW(hWnd, GWL_STYLE)));
  std::printf("exstyle: 0x%08lX\n",
              static_cast<unsigned long>(::GetWindowLongW(hWnd, GWL_EXSTYLE)));
}

// Walks the caption row from the right until the window's own hit test says "close button".
bool PrintCloseButton(HWND hWnd) {
  RECT rcWin = {};
  ::GetWindowRect(hWnd, &rcWin);
  const int nY = (rcWin.top + ScreenClientRect(hWnd).top) / 2;  // halfway between the outer edge and the client
  for (int nX = rcWin.right - 1; nX > rcWin.left; --nX) {
    const LRESULT lHit = ::SendMessageW(hWnd, WM_NCHITTEST, 0, MAKELPARAM(nX, nY));
    if (lHit == HTCLOSE) {
      std::printf("closebutton: %d %d\n", nX - 4, nY);  // a little inside its right edge
      return true;
    }
  }
  std::printf("error: no close button\n");
  return false;
}

void SetClientRect(HWND hWnd, int nX, int nY, int nClW, int nClH) {
  RECT rc = {nX, nY, nX + nClW, nY + nClH};
  ::AdjustWindowRectEx(&rc, static_cast<DWORD>(::GetWindowLongW(hWnd, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(::GetWindowLongW(hWnd, GWL_EXSTYLE)));
  ::SetWindowPos(hWnd, nullptr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  for (int i = 1; i < argc;) {
    const std::string strCmd = argv[i];
    auto Arg = [&](int n) -> const char* { return i + n < argc ? argv[i + n] : ""; };
    bool bOk = true;
    if (strCmd == "dialog") {
      bOk = Dialog(Arg(1), Arg(2), std::atoi(Arg(3)));
      i += 4;
    } else if (strCmd == "buttons") {
      bOk = Buttons(Arg(1), std::atoi(Arg(2)));
      i += 3;
    } else if (strCmd == "gone") {
      bOk = Gone(Arg(1), std::atoi(Arg(2)));
      i += 3;
    } else if (strCmd == "title") {
      HWND hWnd = NeedClass(Arg(1), std::atoi(Arg(2)));
      if (hWnd) std::printf("title: %s\n", WindowText(hWnd).c_str());
      bOk = hWnd != nullptr;
      i += 3;
    } else if (strCmd == "text") {
      HWND hWnd = NeedClass(Arg(1), std::atoi(Arg(2)));
      if (hWnd)
        for (HWND hChild : ChildrenOf(hWnd))
          PrintLines(("child: " + ClassOf(hChild) + ": ").c_str(), WindowText(hChild));
      bOk = hWnd != nullptr;
      i += 3;
    } else if (strCmd == "click") {
      HWND hWnd = NeedClass(Arg(1), 5000);
      const LPARAM lPos = MAKELPARAM(std::atoi(Arg(2)), std::atoi(Arg(3)));
      if (hWnd) {
        ::PostMessageA(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, lPos);
        ::PostMessageA(hWnd, WM_LBUTTONUP, 0, lPos);
      }
      bOk = hWnd != nullptr;
      i += 4;
    } else if (strCmd == "key") {
      HWND hWnd = NeedClass(Arg(1), 5000);
      const WPARAM wKey = static_cast<WPARAM>(std::strtol(Arg(2), nullptr, 0));
      if (hWnd) {
        ::PostMessageA(hWnd, WM_KEYDOWN, wKey, 1);
        ::PostMessageA(hWnd, WM_KEYUP, wKey, 0xC0000001);
      }
      bOk = hWnd != nullptr;
      i += 3;
    } else if (strCmd == "type") {
      HWND hWnd = NeedClass(Arg(1), 5000);
      bOk = false;
      if (hWnd) {
        const std::vector<HWND> vChildren = ChildrenOf(hWnd);
        const size_t nIndex = static_cast<size_t>(std::atoi(Arg(2)));
        if (nIndex < vChildren.size()) {
          TypeLine(vChildren[nIndex], Arg(3));
          bOk = true;
        }
      }
      i += 4;
    } else if (strCmd == "close") {
      HWND hWnd = NeedClass(Arg(1), 5000);
      if (hWnd) ::PostMessageA(hWnd, WM_CLOSE, 0, 0);
      bOk = hWnd != nullptr;
      i += 2;
    } else if (strCmd == "find") {
      HWND hWnd = NeedWindow(Arg(1), Arg(2), std::atoi(Arg(3)));
      if (hWnd) {
        RECT rcWin = {}, rcCl = {};
        ::GetWindowRect(hWnd, &rcWin);
        ::GetClientRect(hWnd, &rcCl);
        std::printf("window: %ld %ld %ld %ld\n", rcWin.left, rcWin.top, rcWin.right - rcWin.left,
                    rcWin.bottom - rcWin.top);
        std::printf("client: %ld %ld\n", rcCl.right, rcCl.bottom);
      }
      bOk = hWnd != nullptr;
      i += 4;
    } else if (strCmd == "lines") {
      HWND hChild = NeedChild(Arg(1), Arg(2), Arg(3), std::atoi(Arg(4)));
      if (hChild) {
        const std::string strText = WindowText(hChild);
        size_t nLines = 0;
        if (!strText.empty()) {
          PrintLines("line: ", strText);
          nLines = 1;
          for (char c : strText) nLines += c == '\n';
        }
        std::printf("lines: %u\n", static_cast<unsigned>(nLines));
      }
      bOk = hChild != nullptr;
      i += 5;
    } else if (strCmd == "typeto") {
      HWND hChild = NeedChild(Arg(1), Arg(2), Arg(3), 5000);
      if (hChild) TypeLine(hChild, Arg(4));
      bOk = hChild != nullptr;
      i += 5;
    } else if (strCmd == "typeseq") {
      HWND hChild = NeedChild(Arg(1), Arg(2), Arg(3), 5000);
      if (hChild)
        for (int n = std::atoi(Arg(5)); n <= std::atoi(Arg(6)); ++n)
          TypeLine(hChild, (std::string(Arg(4)) + std::to_string(n)).c_str());
      bOk = hChild != nullptr;
      i += 7;
    } else if (strCmd == "keyto") {
      HWND hChild = NeedChild(Arg(1), Arg(2), Arg(3), 5000);
      const WPARAM wKey = static_cast<WPARAM>(std::strtol(Arg(4), nullptr, 0));
      if (hChild) {
        ::SendMessageA(hChild, WM_KEYDOWN, wKey, 1);
        ::SendMessageA(hChild, WM_KEYUP, wKey, 0xC0000001);
      }
      bOk = hChild != nullptr;
      i += 5;
    } else if (strCmd == "closeto") {
      HWND hWnd = NeedWindow(Arg(1), Arg(2), 5000);
      if (hWnd) ::PostMessageA(hWnd, WM_CLOSE, 0, 0);
      bOk = hWnd != nullptr;
      i += 3;
    } else if (strCmd == "waittitle") {
      bOk = WaitTitle(Arg(1), std::atoi(Arg(2)), Arg(3));
      i += 4;
    } else if (strCmd == "rect") {
      HWND hWnd = NeedClass(Arg(1), 5000);
      if (hWnd) PrintGeometry(hWnd);
      bOk = hWnd != nullptr;
      i += 2;
    } else if (strCmd == "desktop") {
      RECT rcDesk = {};
      ::GetWindowRect(::GetDesktopWindow(), &rcDesk);
      std::printf("desktop: %ld %ld\n", static_cast<long>(rcDesk.right - rcDesk.left),
                  static_cast<long>(rcDesk.bottom - rcDesk.top));
      i += 1;
    } else if (strCmd == "closebutton") {
      HWND hWnd = NeedClass(Arg(1), 5000);
      bOk = hWnd && PrintCloseButton(hWnd);
      i += 2;
    } else if (strCmd == "clientrect") {
      HWND hWnd = NeedClass(Arg(1), 5000);
      if (hWnd)
        SetClientRect(hWnd, std::atoi(Arg(2)), std::atoi(Arg(3)), std::atoi(Arg(4)),
                      std::atoi(Arg(5)));
      bOk = hWnd != nullptr;
      i += 6;
    } else if (strCmd == "show") {
      HWND hWnd = NeedClass(Arg(1), 5000);
      if (hWnd) ::ShowWindowAsync(hWnd, std::atoi(Arg(2)));
      bOk = hWnd != nullptr;
      i += 3;
    } else if (strCmd == "showto") {
      HWND hWnd = NeedWindow(Arg(1), Arg(2), 5000);
      if (hWnd) ::ShowWindowAsync(hWnd, std::atoi(Arg(3)));
      bOk = hWnd != nullptr;
      i += 4;
    } else if (strCmd == "sizeto") {
      HWND hWnd = NeedWindow(Arg(1), Arg(2), 5000);
      if (hWnd)
        ::SetWindowPos(hWnd, nullptr, 0, 0, std::atoi(Arg(3)), std::atoi(Arg(4)),
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      bOk = hWnd != nullptr;
      i += 5;
    } else if (strCmd == "cursor") {
      bOk = ::SetCursorPos(std::atoi(Arg(1)), std::atoi(Arg(2))) != FALSE;
      i += 3;
    } else if (strCmd == "sleep") {
      ::Sleep(static_cast<DWORD>(std::atoi(Arg(1))));
      i += 2;
    } else {
      std::printf("error: unknown command \"%s\"\n", strCmd.c_str());
      return 2;
    }
    if (!bOk) return 1;
  }
  return 0;
}
