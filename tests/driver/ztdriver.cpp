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
