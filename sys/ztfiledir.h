// SPDX-License-Identifier: Zlib
// Files and directories: the path separator, the start-up directory, a directory test, path
// normalising, creating every level of a directory path, and directory tree listings.
//
// All paths are narrow strings. Directory paths end with the separator throughout:
// GetStartupDir and NicePath produce such paths, CreatePath creates only the levels that end in
// a separator, and DirList_t lists the directory it is given with its entries relative to it.
//
// The separator is the platform's own: "\" on Win32, "/" natively (where a backslash is an
// ordinary file-name character). NicePath turns the other one ("/" on Win32, "\" natively)
// into it.
#pragma once

namespace zt::sys {

// The path separator as a one-character string.
const char* GetPathSpr();

// The line end, "\n".
const char* GetLineEnd();

// The current directory followed by the separator, in one static buffer shared by all callers
// (every call reads the directory anew and overwrites it; the pointer never changes). When the
// current directory cannot be read, or does not fit in 259 characters, the result is the
// relative path "." followed by the separator, which still names the current directory.
const char* GetStartupDir();

// True when pszFullDir names an existing directory (with or without a trailing separator).
bool IsDirExist(const char* pszFullDir);

// Makes sure every level of pszFullDir that ends in a separator exists, creating the missing
// ones from the first to the last; text after the last separator is not created. Returns true
// when every level exists afterwards; false at the first level that can neither be found nor
// created (the levels created so far stay), and false for a path without any separator.
// On Win32 the long-path prefix and a network path's server ("\\?\", "\\server\",
// "\\?\UNC\server\") are no levels: the first level is the drive's root or the share.
bool CreatePath(const char* pszFullDir);

// Writes pszDir, the separator and the optional file name (null for none) to pszOut, with the
// other separator turned into the path separator and every run of separators made one.
// pszOut may be pszDir itself; it must hold strlen(pszDir) + strlen(pszFile) + 2 characters.
void NicePath(char* pszOut, const char* pszDir, const char* pszFile = nullptr);

class DirListImpl_t;

// The entries below a directory, filled completely by the constructor: paths relative to the
// directory, subdirectories ending with the separator ("sub\", "sub\deeper\"), files not.
//   bSubDirs  walk the subdirectories breadth-first (else only the files of the directory itself)
//   bDirs     keep the subdirectory entries (only with bSubDirs)
//   bFiles    list the files
// Directories come first (breadth-first), then the files of the directory, then those of each
// subdirectory in the order of the subdirectories; within one directory the order is the
// platform's. "." and ".." are skipped. Directories reached through a symbolic link (natively)
// or a reparse point (Win32) are listed but never searched, so a link to a parent cannot make
// the walk loop. A directory that cannot be searched adds no entries.
class DirList_t {
 public:
  // Lists pszFullDir (and, with bSubDirs, every directory below it): directories with bDirs,
  // files with bFiles.
  DirList_t(const char* pszFullDir, bool bSubDirs, bool bDirs, bool bFiles);
  ~DirList_t();
  DirList_t(const DirList_t&) = delete;
  DirList_t& operator=(const DirList_t&) = delete;
  // Moving hands the state over; the moved-from object is left without one: IsValid() false,
  // every other operation reports the implementation guard and does nothing. Copies: none.
  DirList_t(DirList_t&& Other) noexcept;
  DirList_t& operator=(DirList_t&& Other) noexcept;

  // True when the directory string is not empty, whether or not the directory exists.
  bool IsValid() const;
  // The directory as given.
  const char* GetDir() const;
  int GetNum() const;
  // Entry nIndex, 0 <= nIndex < GetNum(); the string lives as long as the list.
  const char* GetEntry(int nIndex) const;

 private:
  DirListImpl_t* m_pImpl;
};

}  // namespace zt::sys
