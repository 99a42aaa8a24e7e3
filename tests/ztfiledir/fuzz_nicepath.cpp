// SPDX-License-Identifier: Zlib
// NicePath on arbitrary directory and file-name texts (the input split at its first NUL; no NUL
// means no file name), into a destination of exactly the documented size: it must stay in
// bounds and give one separator kind with no runs.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "sys/ztfiledir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  const std::string strIn(reinterpret_cast<const char*>(pData), nSize);
  const size_t nNul = strIn.find('\0');
  const std::string strDir = strIn.substr(0, nNul);
  const bool bFile = nNul != std::string::npos;
  const std::string strFile = bFile ? strIn.substr(nNul + 1).c_str() : "";

  std::vector<char> vOut(strDir.size() + strFile.size() + 2);
  std::memcpy(vOut.data(), strDir.c_str(), strDir.size() + 1);
  zt::sys::NicePath(vOut.data(), vOut.data(), bFile ? strFile.c_str() : nullptr);

  const char cSpr = zt::sys::GetPathSpr()[0];
  const char cOther = cSpr == '/' ? '\\' : '/';
  const std::string strOut = vOut.data();
  if (strOut.find(cOther) != std::string::npos) std::abort();
  if (strOut.find(std::string(2, cSpr)) != std::string::npos) std::abort();
  if (!bFile && (strOut.empty() || strOut.back() != cSpr)) std::abort();
  return 0;
}
