// SPDX-License-Identifier: Zlib
// POSIX backend of the files-and-directories module: getcwd, stat, mkdir, opendir/readdir.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "sys/detail/ztfiledir_platform.h"

namespace zt::sys::platform {

// A backslash is an ordinary file-name character here; "/" is the one separator.
const char* PathSpr() { return "/"; }

char OtherSpr() { return '\\'; }

bool CurrentDir(char* szBuf, int nLen) {
  return nLen > 0 && ::getcwd(szBuf, static_cast<size_t>(nLen)) != nullptr;
}

// "/" is the one root, and "//" the same directory.
std::size_t NonDirPrefix(const char*) { return 0; }

bool IsDir(const char* pszPath) {
  struct stat St;
  return ::stat(pszPath, &St) == 0 && S_ISDIR(St.st_mode);
}

bool MakeDir(const char* pszPath) { return ::mkdir(pszPath, 0777) == 0; }

namespace {

// Whether the entry is a directory (following links), and whether it is one through a link.
void Classify(int nDirFd, const dirent& Ent, bool& bDir, bool& bLink) {
  bDir = Ent.d_type == DT_DIR;
  bLink = false;
  if (Ent.d_type != DT_LNK && Ent.d_type != DT_UNKNOWN) return;
  struct stat St;
  if (Ent.d_type == DT_UNKNOWN) {
    if (::fstatat(nDirFd, Ent.d_name, &St, AT_SYMLINK_NOFOLLOW) != 0) return;
    if (!S_ISLNK(St.st_mode)) {
      bDir = S_ISDIR(St.st_mode);
      return;
    }
  }
  // A link: a directory when its target is one; a dangling link counts as a file.
  bDir = ::fstatat(nDirFd, Ent.d_name, &St, 0) == 0 && S_ISDIR(St.st_mode);
  bLink = bDir;
}

}  // namespace

void SearchDir(const char* pszDir, OnEntry_t pfnOnEntry, void* pCtx) {
  DIR* pDir = ::opendir(pszDir);
  if (!pDir) return;
  const int nDirFd = ::dirfd(pDir);
  while (const dirent* pEnt = ::readdir(pDir)) {
    bool bDir = false;
    bool bLink = false;
    Classify(nDirFd, *pEnt, bDir, bLink);
    pfnOnEntry(pCtx, DirEntry_t{pEnt->d_name, bDir, bLink});
  }
  ::closedir(pDir);
}

}  // namespace zt::sys::platform
