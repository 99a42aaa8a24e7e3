// SPDX-License-Identifier: Zlib
// The platform calls of the files-and-directories module; one implementation per backend
// (ztfiledir_win32.cpp, ztfiledir_posix.cpp).
#pragma once

#include <cstddef>

namespace zt::sys::platform {

// This platform's path separator as a one-character string, and the other separator character
// that NicePath turns into it.
const char* PathSpr();
char OtherSpr();

// Copies the current directory, terminated, into szBuf of nLen characters. False when it cannot
// be read or does not fit; szBuf is then left with unspecified contents within its bounds.
bool CurrentDir(char* szBuf, int nLen);

// The length of the start of pszPath whose levels are no directories and cannot be made, so that
// the first level to test or create is the one behind it: on Win32 the prefix "\\?\" (or
// "\\.\") and the server of a network path ("\\server\", "\\?\UNC\server\"); 0 elsewhere.
std::size_t NonDirPrefix(const char* pszPath);

// True when pszPath names an existing directory.
bool IsDir(const char* pszPath);

// Creates the directory pszPath (which may end in a separator); true when it was created.
bool MakeDir(const char* pszPath);

// One entry of a directory search.
struct DirEntry_t {
  const char* pszName;
  bool bDir;   // the entry is a directory (also when reached through a link)
  bool bLink;  // a directory reached through a symbolic link or reparse point: not to be searched
};
using OnEntry_t = void (*)(void* pCtx, const DirEntry_t& Entry);

// Calls pfnOnEntry for every entry of the directory pszDir (which ends with a separator),
// "." and ".." included where the platform yields them. A directory that cannot be searched
// yields nothing.
void SearchDir(const char* pszDir, OnEntry_t pfnOnEntry, void* pCtx);

}  // namespace zt::sys::platform
