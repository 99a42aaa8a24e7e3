// SPDX-License-Identifier: Zlib
// Prints the path separator and the start-up directory, tests that directory, normalises an
// untidy path, creates two levels below the start-up directory and lists every file below it.
#include <cstdio>
#include <string>

#include "sys/ztfiledir.h"

using namespace zt::sys;

int main() {
  std::printf("path separator: '%s'\n", GetPathSpr());
  std::printf("startup directory: %s\n", GetStartupDir());
  std::printf("is startup directory exist : %s\n", IsDirExist(GetStartupDir()) ? "true" : "false");

  // Room for the separator NicePath may append.
  char szPath[64] = "C:\\dir1////dir2\\dir3";
  std::printf("ugly path: %s\n", szPath);
  NicePath(szPath, szPath);
  std::printf("nice path: %s\n", szPath);

  const std::string strNew =
      std::string(GetStartupDir()) + "dir1" + GetPathSpr() + "dir2" + GetPathSpr();
  std::printf("create path: %s : %s\n", strNew.c_str(),
              CreatePath(strNew.c_str()) ? "true" : "false");

  DirList_t List(GetStartupDir(), true, false, true);
  for (int i = 0; i < List.GetNum(); ++i) std::printf("> %s\n", List.GetEntry(i));
  return 0;
}
