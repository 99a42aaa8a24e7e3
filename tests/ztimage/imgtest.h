// SPDX-License-Identifier: Zlib
// Shared by the TGA and BMF tests: byte blocks and scratch files in the test's temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace zt::test {

using Bytes_t = std::vector<std::uint8_t>;

inline std::string TempPath(const char* pszName) { return testing::TempDir() + pszName; }

inline void WriteFile(const std::string& strPath, const Bytes_t& Bytes) {
  std::FILE* pOut = std::fopen(strPath.c_str(), "wb");
  ASSERT_NE(pOut, nullptr) << strPath;
  if (!Bytes.empty()) {
    EXPECT_EQ(std::fwrite(Bytes.data(), Bytes.size(), 1, pOut), 1u);
  }
  std::fclose(pOut);
}

// Bytes at the start of a file of nSize bytes; the rest reads as zeros and, on the file systems
// the tests run on, takes no disk space. False when the file system cannot make it.
inline bool WriteLargeFile(const std::string& strPath, const Bytes_t& Bytes, std::uintmax_t nSize) {
  WriteFile(strPath, Bytes);
  std::error_code Err;
  std::filesystem::resize_file(strPath, nSize, Err);
  return !Err && std::filesystem::file_size(strPath, Err) == nSize;
}

}  // namespace zt::test
