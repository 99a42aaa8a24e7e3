// SPDX-License-Identifier: Zlib
// Win32 backend of the files-and-directories module: kernel32's directory and file calls.
#include <windows.h>

#include <cstring>
#include <string>

#include "sys/detail/ztfiledir_platform.h"

namespace zt::sys::platform {

const char* PathSpr() { return "\\"; }

char OtherSpr() { return '/'; }

bool CurrentDir(char* szBuf, int nLen) {
  // 0 when it fails; the needed size (terminator included) when the buffer is too small.
  const DWORD nGot = ::GetCurrentDirectoryA(static_cast<DWORD>(nLen), szBuf);
  return nGot != 0 && nGot < static_cast<DWORD>(nLen);
}

namespace {

// The length of pszPath up to and including the separator behind the server name that begins
// at nAt; 0 without a server name and a separator behind it.
std::size_t ServerEnd(const char* pszPath, std::size_t nAt) {
  const char* pszServer = pszPath + nAt;
  const char* pSpr = std::strchr(pszServer, '\\');
  if (!pSpr || pSpr == pszServer) return 0;
  return static_cast<std::size_t>(pSpr + 1 - pszPath);
}

}  // namespace

// "\\?\C:\dir\", "\\.\C:\dir\", "\\server\share\dir\", "\\?\UNC\server\share\dir\": the
// first level that is a directory is the drive's root or the share.
std::size_t NonDirPrefix(const char* pszPath) {
  if (pszPath[0] != '\\' || pszPath[1] != '\\') return 0;
  if ((pszPath[2] == '?' || pszPath[2] == '.') && pszPath[3] == '\\')
    return _strnicmp(pszPath + 4, "UNC\\", 4) == 0 ? ServerEnd(pszPath, 8) : 4;
  return ServerEnd(pszPath, 2);
}

bool IsDir(const char* pszPath) {
  const DWORD uAttr = ::GetFileAttributesA(pszPath);
  return uAttr != INVALID_FILE_ATTRIBUTES && (uAttr & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool MakeDir(const char* pszPath) { return ::CreateDirectoryA(pszPath, nullptr) != 0; }

void SearchDir(const char* pszDir, OnEntry_t pfnOnEntry, void* pCtx) {
  const std::string strPattern = std::string(pszDir) + "*.*";
  WIN32_FIND_DATAA Data;
  HANDLE hFind = ::FindFirstFileA(strPattern.c_str(), &Data);
  if (hFind == INVALID_HANDLE_VALUE) return;
  do {
    const bool bDir = (Data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // Symbolic links and junctions to directories are reparse points.
    const bool bLink = bDir && (Data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    pfnOnEntry(pCtx, DirEntry_t{Data.cFileName, bDir, bLink});
  } while (::FindNextFileA(hFind, &Data));
  ::FindClose(hFind);
}

}  // namespace zt::sys::platform
