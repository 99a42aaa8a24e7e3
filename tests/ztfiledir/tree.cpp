// SPDX-License-Identifier: Zlib
#include "tree.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>

#include "sys/ztfiledir.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace zt::test {

namespace {

#ifdef _WIN32
// A failed query returns INVALID_FILE_ATTRIBUTES, which has every bit set and would pass the
// reparse test, so it is ruled out first.
bool IsReparse(const std::string& strPath) {
  const DWORD uAttr = ::GetFileAttributesA(strPath.c_str());
  return uAttr != INVALID_FILE_ATTRIBUTES && (uAttr & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// Under Wine, CreateSymbolicLink succeeds without making anything, while Wine shows a Unix
// symbolic link as a reparse point; so there the link is made (and removed) by Unix programs.
std::string WineUnixPath(const std::string& strPath) {
  using UnixName_t = char*(CDECL*)(const wchar_t*);
  // Only Wine's kernel32 exports this function, so on real Windows the lookup gives null and the
  // empty result tells callers that there is no Unix side.
  const auto pfnUnixName = reinterpret_cast<UnixName_t>(reinterpret_cast<void*>(
      ::GetProcAddress(::GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
  if (!pfnUnixName) return "";
  const std::wstring wstrPath(strPath.begin(), strPath.end());
  char* pszUnix = pfnUnixName(wstrPath.c_str());
  if (!pszUnix) return "";
  // Copied before the buffer, which the caller must release to the process heap, is freed.
  std::string strUnix = pszUnix;
  ::HeapFree(::GetProcessHeap(), 0, pszUnix);
  return strUnix;
}

// Wine does not wait for a Unix program to end, so the caller waits for its effect.
bool WaitFor(bool (*pfnDone)(const std::string&), const std::string& strPath) {
  // Up to 500 looks, 20 ms apart: about ten seconds before giving up.
  for (int nWaited = 0; nWaited < 10000; nWaited += 20) {
    if (pfnDone(strPath)) return true;
    ::Sleep(20);
  }
  return false;
}

bool IsGone(const std::string& strPath) {
  return ::GetFileAttributesA(strPath.c_str()) == INVALID_FILE_ATTRIBUTES;
}

// Takes its text by value because CreateProcessA wants a writable command line. A failed start is
// not reported here; callers notice it when WaitFor runs out.
void RunUnix(std::string strCmd) {
  STARTUPINFOA Si = {};
  Si.cb = sizeof Si;
  PROCESS_INFORMATION Pi = {};
  if (!::CreateProcessA(nullptr, &strCmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &Si,
                        &Pi))
    return;
  ::WaitForSingleObject(Pi.hProcess, 30000);
  ::CloseHandle(Pi.hThread);
  ::CloseHandle(Pi.hProcess);
}

bool LinkDir(const std::string& strLink, const std::string& strTarget) {
  // Success alone is not enough, so the link must also be seen as a reparse point; otherwise the
  // Wine route is tried.
  if (::CreateSymbolicLinkA(strLink.c_str(), strTarget.c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY) &&
      IsReparse(strLink))
    return true;
  const std::string strUnix = WineUnixPath(strLink);
  if (strUnix.empty()) return false;
  std::string strUnixTarget = strTarget;
  // ln stores the target as plain text, so the separators must already be Unix ones.
  std::replace(strUnixTarget.begin(), strUnixTarget.end(), '\\', '/');
  RunUnix("/bin/ln -s \"" + strUnixTarget + "\" \"" + strUnix + "\"");
  return WaitFor(IsReparse, strLink);
}

bool UnlinkDir(const std::string& strLink) {
  // RemoveDirectoryA on a directory link removes the link and leaves its target. A link already
  // gone counts as removed.
  if (::RemoveDirectoryA(strLink.c_str()) || IsGone(strLink)) return true;
  const std::string strUnix = WineUnixPath(strLink);
  if (strUnix.empty()) return false;
  RunUnix("/bin/rm -f \"" + strUnix + "\"");
  return WaitFor(IsGone, strLink);
}

int ProcessId() { return static_cast<int>(::GetCurrentProcessId()); }
#else
bool LinkDir(const std::string& strLink, const std::string& strTarget) {
  std::error_code Err;
  // The error_code form returns failure instead of throwing. The target is stored as given, so a
  // relative one counts from the link's own directory: "s/up" to ".." leads to the top.
  fs::create_directory_symlink(strTarget, strLink, Err);
  return !Err;
}

// unlink removes the link itself and does not touch its target.
bool UnlinkDir(const std::string& strLink) { return ::unlink(strLink.c_str()) == 0; }

int ProcessId() { return static_cast<int>(::getpid()); }
#endif

}  // namespace

// Changes "/" only; on POSIX the text comes back as it was, backslashes included.
std::string Native(std::string str) {
  std::replace(str.begin(), str.end(), '/', zt::sys::GetPathSpr()[0]);
  return str;
}

TempDir_t::TempDir_t() {
  static std::atomic<int> g_nCount{0};
  // The process id keeps test programs running at once apart, the counter the objects within one
  // program.
  const fs::path Dir = fs::temp_directory_path() / ("zt_filedir_" + std::to_string(ProcessId()) +
                                                    "_" + std::to_string(++g_nCount));
  // A tree left by an earlier process with the same id would spoil the listings.
  fs::remove_all(Dir);
  fs::create_directories(Dir);
  m_strPath = Dir.string();
  // m_strPath ends in a separator from here on; tests rely on it when they cut off the last
  // character.
  if (m_strPath.back() != zt::sys::GetPathSpr()[0]) m_strPath += zt::sys::GetPathSpr();
}

TempDir_t::~TempDir_t() {
  // The runtime's tree removal may follow links on Win32: with a link left, keep the tree.
  for (const std::string& strLink : m_vLinks)
    if (!UnlinkDir(strLink)) return;
  // With an error_code the removal does not throw on a file system error, which in a destructor
  // would end the program.
  std::error_code Err;
  fs::remove_all(m_strPath, Err);
}

void TempDir_t::MakeDir(const std::string& strRel) const { fs::create_directories(*this / strRel); }

// The directory must exist already, as fopen makes none. The file holds its own relative name.
void TempDir_t::MakeFile(const std::string& strRel) const {
  if (std::FILE* pFile = std::fopen((*this / strRel).c_str(), "wb")) {
    std::fputs(strRel.c_str(), pFile);
    std::fclose(pFile);
  }
}

bool TempDir_t::MakeDirLink(const std::string& strRel, const std::string& strTarget) {
  std::string strLink = *this / strRel;
  if (!LinkDir(strLink, Native(strTarget))) return false;
  // Only links really made are noted, as the destructor gives up on the whole tree when one cannot
  // be removed.
  m_vLinks.push_back(std::move(strLink));
  return true;
}

std::vector<std::string> TempDir_t::Names(const std::string& strRel) const {
  std::vector<std::string> vNames;
  for (const fs::directory_entry& Ent : fs::directory_iterator(*this / strRel))
    vNames.push_back(Ent.path().filename().string());
  // The iterator's order is unspecified; sorting lets tests compare with a fixed list.
  std::sort(vNames.begin(), vNames.end());
  return vNames;
}

}  // namespace zt::test
