// SPDX-License-Identifier: Zlib
// Arbitrary message texts through Printf and Write, with binding and unbinding in between: no
// crash, no sanitizer report, stamped lines never longer than 1023 characters (Write keeps a
// finished line as it is), histories within their bounds. A text that starts with '%' is, after
// the '%', a format of its own: its integer and character conversions (flags, widths and
// precisions of up to six digits) take up to eight fixed arguments; every other '%' is escaped.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "sys/ztlog.h"

using zt::sys::Log_t;

namespace {

void Require(bool bHeld) {
  if (!bHeld) __builtin_trap();
}

void CheckHistory(const Log_t& Log, unsigned uLimit, std::size_t nInput) {
  Require(Log.HistoryCount() <= uLimit + 1);
  for (unsigned u = 0; u < Log.HistoryCount(); ++u) {
    const std::size_t nLen = std::strlen(Log.HistoryLine(u));
    Require(nLen <= zt::sys::kLogLineMax || nLen <= nInput);
  }
}

// The format in strText, made safe for eight int arguments: conversions that would take anything
// else, or a ninth argument, become a literal '%'.
std::string SafeFormat(const std::string& strText) {
  std::string strFmt;
  int nArgs = 0;
  for (std::size_t i = 0; i < strText.size(); ++i) {
    if (strText[i] != '%') {
      strFmt += strText[i];
      continue;
    }
    std::size_t j = i + 1;
    while (j < strText.size() && std::strchr("-+ #0", strText[j]) && strText[j]) ++j;
    // Widths and precisions of up to six digits: far past a line, and quick to format.
    std::size_t k = j;
    while (j < strText.size() && j < k + 6 && strText[j] >= '0' && strText[j] <= '9') ++j;
    if (j < strText.size() && strText[j] == '.') ++j;
    k = j;
    while (j < strText.size() && j < k + 6 && strText[j] >= '0' && strText[j] <= '9') ++j;
    const char c = j < strText.size() ? strText[j] : '\0';
    if (c == '%' && j == i + 1) {
      strFmt += "%%";
      i = j;
    } else if (c && std::strchr("diuxXoc", c) && nArgs < 8) {
      strFmt.append(strText, i, j - i + 1);
      ++nArgs;
      i = j;
    } else {
      strFmt += "%%";
    }
  }
  return strFmt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
  const std::string strInput(reinterpret_cast<const char*>(pData), nSize);
  Log_t App(zt::sys::LOG_HISTORY | zt::sys::LOG_ASSERT, 3, nullptr);
  Log_t Src(zt::sys::LOG_HISTORY, 2, nullptr);
  // The input is a list of texts separated by NUL; the first character of each picks the call.
  std::size_t nStart = 0;
  while (nStart <= strInput.size()) {
    std::size_t nEnd = strInput.find('\0', nStart);
    if (nEnd == std::string::npos) nEnd = strInput.size();
    const std::string strText = strInput.substr(nStart, nEnd - nStart);
    const char* pszText = strText.c_str();
    if (!strText.empty() && strText[0] == '%') {
      const std::string strFmt = SafeFormat(strText.substr(1));
      Log_t& Log = strText.size() % 2 ? Src : App;
      Log.Printf(strFmt.c_str(), 0, 'A', -1, INT_MIN, INT_MAX, '\r', '@', '\n');
    } else {
      switch (strText.empty() ? 0 : strText[0] % 6) {
        case 0: Src.Printf("%s", pszText); break;
        case 1: Src.Write(pszText, false); break;
        case 2: App.Printf("%s|%s", pszText, pszText); break;
        case 3: Src.Bind(&App); break;
        case 4: Src.Bind(nullptr); break;
        default: App.Write(pszText, strText.size() % 2 == 0); break;
      }
    }
    CheckHistory(App, 3, nSize);
    CheckHistory(Src, 2, nSize);
    nStart = nEnd + 1;
  }
  return 0;
}
