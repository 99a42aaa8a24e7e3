// SPDX-License-Identifier: Zlib
// Temporary directory trees for the files-and-directories tests. Relative paths are written
// with "/" and turned into the platform's separator.
#pragma once

#include <string>
#include <vector>

namespace zt::test {

// str with every "/" turned into the module's separator ("\" on Win32, "/" natively).
std::string Native(std::string str);

// A fresh directory below the system's temporary directory, removed with everything in it.
class TempDir_t {
 public:
  TempDir_t();
  ~TempDir_t();
  TempDir_t(const TempDir_t&) = delete;
  TempDir_t& operator=(const TempDir_t&) = delete;

  // The directory, ending with the separator.
  const std::string& Path() const { return m_strPath; }
  // Path() followed by the relative path.
  std::string operator/(const std::string& strRel) const { return m_strPath + Native(strRel); }

  void MakeDir(const std::string& strRel) const;
  void MakeFile(const std::string& strRel) const;
  // A symbolic link strRel to the directory strTarget (relative to the link). False where no
  // link can be made.
  bool MakeDirLink(const std::string& strRel, const std::string& strTarget);
  // The names in the directory strRel, sorted.
  std::vector<std::string> Names(const std::string& strRel = "") const;

 private:
  std::string m_strPath;
  std::vector<std::string> m_vLinks;  // removed first, so that removal never follows them
};

// Runs fn with the process in the directory strDir, then goes back.
template <typename Fn_T>
void InDir(const std::string& strDir, Fn_T fn);

}  // namespace zt::test

#include <filesystem>

template <typename Fn_T>
void zt::test::InDir(const std::string& strDir, Fn_T fn) {
  const std::filesystem::path Old = std::filesystem::current_path();
  std::filesystem::current_path(strDir);
  fn();
  std::filesystem::current_path(Old);
}
