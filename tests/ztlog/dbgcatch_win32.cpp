// SPDX-License-Identifier: Zlib
// A small debugger: starts ztlog_dbgsrc.exe (next to this program) under debugging and prints
// every debug output string it receives as "<length>|<text>|" with line feeds shown as "\n",
// then the debuggee's exit code.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

int main() {
  char szPath[MAX_PATH];
  const DWORD nLen = ::GetModuleFileNameA(nullptr, szPath, MAX_PATH);
  if (nLen == 0 || nLen >= MAX_PATH) return 2;
  std::string strCmd = szPath;
  strCmd = strCmd.substr(0, strCmd.find_last_of("\\/") + 1) + "ztlog_dbgsrc.exe";

  STARTUPINFOA Startup = {};
  Startup.cb = sizeof Startup;
  PROCESS_INFORMATION Proc = {};
  if (!::CreateProcessA(nullptr, &strCmd[0], nullptr, nullptr, FALSE, DEBUG_ONLY_THIS_PROCESS,
                        nullptr, nullptr, &Startup, &Proc)) {
    std::printf("cannot start %s (%lu)\n", strCmd.c_str(), ::GetLastError());
    return 2;
  }
  DWORD dwExit = 0;
  for (bool bRunning = true; bRunning;) {
    DEBUG_EVENT Ev = {};
    if (!::WaitForDebugEvent(&Ev, INFINITE)) return 2;
    DWORD dwContinue = DBG_CONTINUE;
    switch (Ev.dwDebugEventCode) {
      case OUTPUT_DEBUG_STRING_EVENT: {
        const OUTPUT_DEBUG_STRING_INFO& Info = Ev.u.DebugString;
        std::vector<char> vText(Info.nDebugStringLength + 1, '\0');
        SIZE_T nRead = 0;
        ::ReadProcessMemory(Proc.hProcess, Info.lpDebugStringData, vText.data(),
                            Info.nDebugStringLength, &nRead);
        const std::string strText(vText.data());  // up to the terminator
        std::printf("%u|", static_cast<unsigned>(strText.size()));
        for (char c : strText) {
          if (c == '\n')
            std::fputs("\\n", stdout);
          else
            std::putchar(c);
        }
        std::puts("|");
        break;
      }
      case EXCEPTION_DEBUG_EVENT:
        // The loader's initial breakpoint is ours to continue; anything else is the debuggee's.
        if (Ev.u.Exception.ExceptionRecord.ExceptionCode != EXCEPTION_BREAKPOINT)
          dwContinue = DBG_EXCEPTION_NOT_HANDLED;
        break;
      case CREATE_PROCESS_DEBUG_EVENT:
        if (Ev.u.CreateProcessInfo.hFile) ::CloseHandle(Ev.u.CreateProcessInfo.hFile);
        break;
      case LOAD_DLL_DEBUG_EVENT:
        if (Ev.u.LoadDll.hFile) ::CloseHandle(Ev.u.LoadDll.hFile);
        break;
      case EXIT_PROCESS_DEBUG_EVENT:
        dwExit = Ev.u.ExitProcess.dwExitCode;
        bRunning = false;
        break;
      default:
        break;
    }
    ::ContinueDebugEvent(Ev.dwProcessId, Ev.dwThreadId, dwContinue);
  }
  ::CloseHandle(Proc.hThread);
  ::CloseHandle(Proc.hProcess);
  std::printf("exit %lu\n", dwExit);
  return 0;
}
