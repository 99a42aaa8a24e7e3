// SPDX-License-Identifier: Zlib
#include "sys/ztfiledir.h"

#include <cstring>
#include <string>
#include <vector>

#include "sys/ztassert.h"
#include "sys/detail/ztfiledir_platform.h"

namespace zt::sys {

namespace {

// The longest current directory GetStartupDir reads, terminator included; the buffer has room
// for the separator behind it as well.
constexpr int kMaxDirLen = 260;
char g_szStartupDir[kMaxDirLen + 2];

char Spr() { return platform::PathSpr()[0]; }

// "/" separates on both platforms (Win32 accepts it too); the native separator as well.
bool EndsWithSpr(const std::string& str) {
  return !str.empty() && (str.back() == Spr() || str.back() == '/');
}

bool IsDotName(const char* pszName) {
  return std::strcmp(pszName, ".") == 0 || std::strcmp(pszName, "..") == 0;
}

}  // namespace

const char* GetPathSpr() { return platform::PathSpr(); }

const char* GetLineEnd() { return "\n"; }

const char* GetStartupDir() {
  if (!platform::CurrentDir(g_szStartupDir, kMaxDirLen)) {
    // "." names the current directory as well, and every operation of this module accepts it.
    g_szStartupDir[0] = '.';
    g_szStartupDir[1] = '\0';
  }
  const size_t nLen = std::strlen(g_szStartupDir);
  // A root directory ("C:\", "/") already ends with the separator.
  if (nLen == 0 || g_szStartupDir[nLen - 1] != Spr()) {
    g_szStartupDir[nLen] = Spr();
    g_szStartupDir[nLen + 1] = '\0';
  }
  return g_szStartupDir;
}

bool IsDirExist(const char* pszFullDir) {
  ZT_CHECK_RETV(pszFullDir, false);
  return platform::IsDir(pszFullDir);
}

bool CreatePath(const char* pszFullDir) {
  ZT_CHECK_RETV(pszFullDir, false);
  const char* pSpr = std::strchr(pszFullDir, Spr());
  ZT_CHECK(pSpr);
  if (!pSpr) return false;  // no level ends in a separator: nothing can be made sure of
  // The levels of a prefix such as "\\?\" or "\\server\" (Win32) are no directories: the first
  // level is the one behind it.
  pSpr = std::strchr(pszFullDir + platform::NonDirPrefix(pszFullDir), Spr());
  std::string strLevel;
  for (; pSpr; pSpr = std::strchr(pSpr + 1, Spr())) {
    strLevel.assign(pszFullDir, pSpr + 1);
    // Someone else may create the level between the test and the creation: that is fine too.
    if (!IsDirExist(strLevel.c_str()) && !platform::MakeDir(strLevel.c_str()) &&
        !IsDirExist(strLevel.c_str()))
      return false;
  }
  return true;
}

void NicePath(char* pszOut, const char* pszDir, const char* pszFile) {
  ZT_CHECK_RET(pszOut && pszDir);
  std::string strIn = pszDir;
  strIn += Spr();
  if (pszFile) strIn += pszFile;
  std::string strOut;
  strOut.reserve(strIn.size());
  const char cOther = platform::OtherSpr();
  for (char c : strIn) {
    if (c == cOther) c = Spr();
    if (c == Spr() && !strOut.empty() && strOut.back() == Spr()) continue;
    strOut += c;
  }
  std::memcpy(pszOut, strOut.c_str(), strOut.size() + 1);
}

// ---- DirList_t ---------------------------------------------------------------------------------

class DirListImpl_t {
 public:
  DirListImpl_t(const char* pszFullDir, bool bSubDirs, bool bDirs, bool bFiles);

  std::string m_strDir;
  std::vector<std::string> m_vEntries;

 private:
  // What one search collects, named relative to the listed directory.
  struct Search_t {
    DirListImpl_t* pList;
    const std::string* pPrefix;        // the searched directory's entry ("" for the top)
    std::vector<bool>* pWalk;          // directories go to the entries, and here whether each
                                       // may be searched; null: directories are not collected
    std::vector<std::string>* pFiles;  // null: files are not collected
  };
  static void OnEntry(void* pCtx, const platform::DirEntry_t& Entry);
  void Search(const std::string& strPrefix, std::vector<bool>* pWalk,
              std::vector<std::string>* pFiles);

  std::string m_strBase;  // the directory with a separator behind it
};

DirListImpl_t::DirListImpl_t(const char* pszFullDir, bool bSubDirs, bool bDirs, bool bFiles) {
  ZT_CHECK_RET(pszFullDir);
  m_strDir = pszFullDir;
  // An invalid list lists nothing; nor does one that asks for neither kind.
  if (m_strDir.empty() || !(bFiles || (bSubDirs && bDirs))) return;
  m_strBase = m_strDir;
  if (!EndsWithSpr(m_strBase)) m_strBase += Spr();

  // Each directory is searched once, for its subdirectories and its files together. The files
  // are held per directory, in the order the directories are walked, and come after all the
  // directories: the top's first, then those of each directory in the order of the directories.
  std::vector<std::vector<std::string>> vFiles;
  auto NextFiles = [&]() -> std::vector<std::string>* {
    if (!bFiles) return nullptr;
    vFiles.emplace_back();
    return &vFiles.back();
  };
  std::vector<bool> vWalk;  // parallel to the directory entries
  if (bSubDirs) {
    Search("", &vWalk, NextFiles());
    // The count grows while the walk goes on: directories found on the way are walked too.
    for (size_t i = 0; i < m_vEntries.size(); ++i) {
      if (!vWalk[i]) continue;
      const std::string strPrefix = m_vEntries[i];  // a copy: the search appends to the list
      Search(strPrefix, &vWalk, NextFiles());
    }
  } else {
    Search("", nullptr, NextFiles());
  }
  if (!bDirs) m_vEntries.clear();
  for (std::vector<std::string>& vDirFiles : vFiles)
    for (std::string& strFile : vDirFiles) m_vEntries.push_back(std::move(strFile));
}

void DirListImpl_t::Search(const std::string& strPrefix, std::vector<bool>* pWalk,
                           std::vector<std::string>* pFiles) {
  Search_t Ctx{this, &strPrefix, pWalk, pFiles};
  platform::SearchDir((m_strBase + strPrefix).c_str(), &DirListImpl_t::OnEntry, &Ctx);
}

void DirListImpl_t::OnEntry(void* pCtx, const platform::DirEntry_t& Entry) {
  const Search_t& Ctx = *static_cast<const Search_t*>(pCtx);
  if (IsDotName(Entry.pszName)) return;
  if (Entry.bDir && Ctx.pWalk) {
    Ctx.pList->m_vEntries.push_back(*Ctx.pPrefix + Entry.pszName + Spr());
    Ctx.pWalk->push_back(!Entry.bLink);
  } else if (!Entry.bDir && Ctx.pFiles) {
    Ctx.pFiles->push_back(*Ctx.pPrefix + Entry.pszName);
  }
}

DirList_t::DirList_t(const char* pszFullDir, bool bSubDirs, bool bDirs, bool bFiles)
    : m_pImpl(new DirListImpl_t(pszFullDir, bSubDirs, bDirs, bFiles)) {
  ZT_CHECK_IMPL();
}

DirList_t::~DirList_t() { delete m_pImpl; }

DirList_t::DirList_t(DirList_t&& Other) noexcept : m_pImpl(Other.m_pImpl) {
  Other.m_pImpl = nullptr;
}

DirList_t& DirList_t::operator=(DirList_t&& Other) noexcept {
  if (this != &Other) {
    delete m_pImpl;
    m_pImpl = Other.m_pImpl;
    Other.m_pImpl = nullptr;
  }
  return *this;
}

bool DirList_t::IsValid() const {
  if (!m_pImpl) return false;  // moved from
  return !m_pImpl->m_strDir.empty();
}

const char* DirList_t::GetDir() const {
  ZT_CHECK_IMPL_RET(nullptr);
  ZT_CHECK_RETV(IsValid(), 0);
  return m_pImpl->m_strDir.c_str();
}

int DirList_t::GetNum() const {
  ZT_CHECK_IMPL_RET(0);
  ZT_CHECK_RETV(IsValid(), 0);
  return static_cast<int>(m_pImpl->m_vEntries.size());
}

const char* DirList_t::GetEntry(int nIndex) const {
  ZT_CHECK_IMPL_RET(nullptr);
  ZT_CHECK_RETV(IsValid(), 0);
  ZT_CHECK_RETV(nIndex >= 0 && nIndex < GetNum(), 0);
  return m_pImpl->m_vEntries[static_cast<size_t>(nIndex)].c_str();
}

}  // namespace zt::sys
