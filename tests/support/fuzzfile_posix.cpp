// SPDX-License-Identifier: Zlib
// The scratch file is an unlinked temporary file, opened again by name through /proc/self/fd.
#include <stdio.h>
#include <unistd.h>

#include "fuzzfile.h"

namespace zt::test {

const char* FuzzFile(const void* pData, std::size_t nSize) {
  static FILE* s_pFile = ::tmpfile();
  static char s_szPath[64];
  if (!s_pFile) return nullptr;
  ::rewind(s_pFile);
  if (::ftruncate(::fileno(s_pFile), 0) != 0) return nullptr;
  if (nSize && ::fwrite(pData, nSize, 1, s_pFile) != 1) return nullptr;
  if (::fflush(s_pFile) != 0) return nullptr;
  ::snprintf(s_szPath, sizeof s_szPath, "/proc/self/fd/%d", ::fileno(s_pFile));
  return s_szPath;
}

}  // namespace zt::test
