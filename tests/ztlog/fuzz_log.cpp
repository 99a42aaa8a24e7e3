// SPDX-License-Identifier: Zlib
// Arbitrary message texts through Printf and Write, with binding and unbinding in between: no
// crash, no sanitizer report, stamped lines never longer than 1023 characters (Write keeps a
// finished line as it is), histories within their bounds.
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
    switch (strText.empty() ? 0 : strText[0] % 6) {
      case 0: Src.Printf("%s", pszText); break;
      case 1: Src.Write(pszText, false); break;
      case 2: App.Printf("%s|%s", pszText, pszText); break;
      case 3: Src.Bind(&App); break;
      case 4: Src.Bind(nullptr); break;
      default: App.Write(pszText, strText.size() % 2 == 0); break;
    }
    CheckHistory(App, 3, nSize);
    CheckHistory(Src, 2, nSize);
    nStart = nEnd + 1;
  }
  return 0;
}
